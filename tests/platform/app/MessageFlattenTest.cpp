/*
 * Checks that a BMessage written to bytes, in a buffer or a stream, reads back with the same
 * fields, and that damaged or cut-off bytes are refused. The round-trip tests flatten a message,
 * unflatten it into another one and compare the two field by field. The failure tests start from
 * valid bytes, alter or shorten them, and expect B_BAD_DATA, mostly with a target that ends up
 * empty whatever it held before. Several damage cases write at fixed offsets, so they depend on
 * the exact byte layout.
 */
#include <DataIO.h>
#include <Message.h>
#include <MessagePrivate.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// The buffer is sized by FlattenedSize(), so a wrong size there makes Flatten() fail here. The
// check does not stop the test: on failure the bytes are returned as they are.
std::string
Flatten(const BMessage& message)
{
	std::string bytes(size_t(message.FlattenedSize()), '\0');
	EXPECT_EQ(message.Flatten(&bytes[0], ssize_t(bytes.size())), B_OK);
	return bytes;
}


// Mixes single values with arrays. "custom" holds the six values -3, 4, 11, 18, 25 and 32, and
// "name" holds three strings of different lengths, one of them empty and one with a two-byte UTF-8
// character.
BMessage
SettingsLikeMessage()
{
	BMessage message(uint32(0));
	message.AddBool("sound", true);
	message.AddInt32("level", 2);
	message.AddString("theme", "Classic");
	for (int16 i = 0; i < 6; i++)
		message.AddInt16("custom", int16(i * 7 - 3));
	message.AddString("name", "Anne");
	message.AddString("name", "");
	message.AddString("name", "Zo\xc3\xab");
	return message;
}


// Walks the fields of a by index but looks them up in b by name, so a different field order is not
// noticed. With equal name counts, finding every name of a in b also rules out extra fields in b.
// A failed ASSERT returns from this function only; the calling test goes on.
void
ExpectSameFields(const BMessage& a, const BMessage& b)
{
	ASSERT_EQ(a.what, b.what);
	ASSERT_EQ(a.CountNames(B_ANY_TYPE), b.CountNames(B_ANY_TYPE));
	for (int32 i = 0; i < a.CountNames(B_ANY_TYPE); i++) {
		const char* name = nullptr;
		type_code type = 0;
		int32 count = 0;
		ASSERT_EQ(a.GetInfo(B_ANY_TYPE, i, &name, &type, &count), B_OK);
		type_code otherType = 0;
		int32 otherCount = 0;
		ASSERT_EQ(b.GetInfo(name, &otherType, &otherCount), B_OK) << name;
		EXPECT_EQ(type, otherType) << name;
		ASSERT_EQ(count, otherCount) << name;
		for (int32 j = 0; j < count; j++) {
			const void* data = nullptr;
			const void* otherData = nullptr;
			ssize_t size = 0;
			ssize_t otherSize = 0;
			ASSERT_EQ(a.FindData(name, type, j, &data, &size), B_OK);
			ASSERT_EQ(b.FindData(name, type, j, &otherData, &otherSize), B_OK);
			ASSERT_EQ(size, otherSize) << name;
			// The sizes are known to be equal here, so memcmp stays inside both values.
			EXPECT_EQ(memcmp(data, otherData, size_t(size)), 0) << name << "[" << j << "]";
		}
	}
}


// Overwrites four bytes with the lowest byte first, whatever the byte order of the machine: 3
// becomes 03 00 00 00. The string is not grown, so offset + 3 must lie inside it.
void
PutUInt32(std::string& bytes, size_t offset, uint32 value)
{
	for (size_t i = 0; i < 4; i++)
		bytes[offset + i] = char(value >> (8 * i));
}

}	// namespace


TEST(MessageFlattenTest, EveryTypeSurvivesTheRoundTrip)
{
	// Supplies an address for the pointer field; its value is not used.
	static int anchor;
	BMessage inner('INNR');
	inner.AddString("deep", "value");
	BMessage nested('NEST');
	nested.AddMessage("inner", &inner);
	nested.AddInt32("x", 1);

	BMessage message('RNDT');
	// The integer fields take values at the ends of their ranges, where a wrong width or sign
	// would show. "bool" is added twice to get a field with two values.
	message.AddBool("bool", false);
	message.AddBool("bool", true);
	message.AddInt8("int8", -128);
	message.AddUInt8("uint8", 255);
	message.AddInt16("int16", -32768);
	message.AddUInt16("uint16", 65535);
	message.AddInt32("int32", INT32_MIN);
	message.AddUInt32("uint32", UINT32_MAX);
	message.AddInt64("int64", INT64_MIN);
	message.AddUInt64("uint64", UINT64_MAX);
	message.AddFloat("float", -0.125f);
	message.AddDouble("double", 1e300);
	message.AddString("string", "text");
	message.AddString("empty", "");
	message.AddPoint("point", BPoint(-1.5f, 2.5f));
	message.AddRect("rect", BRect(0, 0, 23, 23));
	message.AddPointer("pointer", &anchor);
	message.AddMessage("message", &nested);
	const char raw[3] = {0, 1, 2};
	message.AddData("raw", 'TEST', raw, 3, false);
	// An empty field name is valid and has to survive as well.
	message.AddString("", "empty name");

	std::string bytes = Flatten(message);
	EXPECT_EQ(ssize_t(bytes.size()), message.FlattenedSize());

	BMessage copy;
	ASSERT_EQ(BPrivate::UnflattenFrom(copy, bytes.data(), bytes.size()), B_OK);
	ExpectSameFields(message, copy);

	BMessage nestedCopy;
	BMessage innerCopy;
	ASSERT_EQ(copy.FindMessage("message", &nestedCopy), B_OK);
	ASSERT_EQ(nestedCopy.FindMessage("inner", &innerCopy), B_OK);
	EXPECT_EQ(innerCopy.what, uint32('INNR'));
	EXPECT_STREQ(innerCopy.GetString("deep"), "value");
	// A pointer travels as its plain value, so it means something only within the same process.
	EXPECT_EQ(copy.GetPointer("pointer"), &anchor);

	// And the copy flattens to the same bytes.
	EXPECT_EQ(Flatten(copy), bytes);
}


TEST(MessageFlattenTest, StreamRoundTripThroughMallocIO)
{
	BMessage message = SettingsLikeMessage();
	BMallocIO stream;
	ssize_t written = 0;
	ASSERT_EQ(message.Flatten(&stream, &written), B_OK);
	EXPECT_EQ(written, message.FlattenedSize());

	// Writing left the position at the end of the stream, so reading has to start from the
	// beginning again.
	stream.Seek(0, SEEK_SET);
	BMessage copy('JUNK');
	// Unflatten() must replace the old content, not merge into it; this field makes a leftover
	// visible.
	copy.AddInt32("stale", 1);
	ASSERT_EQ(copy.Unflatten(&stream), B_OK);
	ExpectSameFields(message, copy);
	EXPECT_FALSE(copy.HasInt32("stale"));
	// Exactly one message was consumed.
	EXPECT_EQ(stream.Position(), written);
}


TEST(MessageFlattenTest, TwoMessagesInOneStreamReadBackInTurn)
{
	BMessage first('ONE ');
	first.AddInt32("n", 1);
	BMessage second('TWO ');
	second.AddString("s", "two");

	BMallocIO stream;
	ASSERT_EQ(first.Flatten(&stream), B_OK);
	ASSERT_EQ(second.Flatten(&stream), B_OK);
	stream.Seek(0, SEEK_SET);

	BMessage a;
	BMessage b;
	ASSERT_EQ(a.Unflatten(&stream), B_OK);
	// Starts where the first read stopped. If that read took one byte too many or too few, this
	// one would not begin at a header.
	ASSERT_EQ(b.Unflatten(&stream), B_OK);
	EXPECT_EQ(a.what, uint32('ONE '));
	EXPECT_EQ(b.GetString("s", ""), std::string("two"));
}


TEST(MessageFlattenTest, UnflattenFromBufferWithoutSize)
{
	BMessage message = SettingsLikeMessage();
	std::string bytes = Flatten(message);
	BMessage copy;
	// No length is passed, so the extent of the message has to come from the bytes themselves.
	ASSERT_EQ(copy.Unflatten(bytes.data()), B_OK);
	ExpectSameFields(message, copy);
}


TEST(MessageFlattenTest, FlattenIntoTooSmallBufferFails)
{
	BMessage message = SettingsLikeMessage();
	// One byte short of what is needed. The fill value shows afterwards whether the last byte was
	// touched.
	std::vector<char> buffer(size_t(message.FlattenedSize()) - 1, 'x');
	EXPECT_EQ(message.Flatten(buffer.data(), ssize_t(buffer.size())), B_BUFFER_OVERFLOW);
	EXPECT_EQ(buffer.back(), 'x');
}


TEST(MessageFlattenTest, EmptyMessageRoundTrips)
{
	BMessage message('EMPT');
	std::string bytes = Flatten(message);
	BMessage copy;
	ASSERT_EQ(BPrivate::UnflattenFrom(copy, bytes.data(), bytes.size()), B_OK);
	EXPECT_EQ(copy.what, uint32('EMPT'));
	EXPECT_TRUE(copy.IsEmpty());
}


TEST(MessageFlattenTest, EveryTruncationIsRefusedAndLeavesTheMessageEmpty)
{
	BMessage message = SettingsLikeMessage();
	BMessage nested('NEST');
	nested.AddInt32("n", 1);
	message.AddMessage("nested", &nested);
	std::string bytes = Flatten(message);

	// Tries every proper prefix, from no bytes at all to one byte short, first as a buffer and
	// then as a stream.
	for (size_t length = 0; length < bytes.size(); length++) {
		BMessage target('KEEP');
		// Without an old field, the IsEmpty() check below would pass even if a failed read left
		// the target alone.
		target.AddInt32("old", 1);
		EXPECT_EQ(BPrivate::UnflattenFrom(target, bytes.data(), length), B_BAD_DATA)
			<< "length " << length;
		EXPECT_TRUE(target.IsEmpty()) << "length " << length;

		BMemoryIO stream(bytes.data(), length);
		BMessage fromStream;
		fromStream.AddInt32("old", 1);
		EXPECT_EQ(fromStream.Unflatten(&stream), B_BAD_DATA) << "length " << length;
		EXPECT_TRUE(fromStream.IsEmpty()) << "length " << length;
	}
}


TEST(MessageFlattenTest, MalformedInputsAreRefused)
{
	BMessage message('MALF');
	message.AddInt32("n", 5);
	message.AddString("s", "abc");
	const std::string valid = Flatten(message);
	// Layout of `valid`: 20-byte header, then field "n" at 20 (type 4, flags 1, name length
	// 1, name 1, count 4, size 4, value 4 = 19 bytes), then field "s" at 39.
	const size_t kFirstField = 20;
	// That is 39. Within a field, the offsets used below are type +0, flags +4, name length +5,
	// name +6, value count +7, value size +11 and first value +15. In the header, the field count
	// is at 12 and the body size at 16.
	const size_t kSecondField = kFirstField + 19;

	// The damage function edits its own copy of the valid bytes; the text names the case when a
	// check fails.
	struct Case {
		const char* what;
		std::function<void(std::string&)> damage;
	};
	const Case cases[] = {
		{"empty", [](std::string& b) { b.clear(); }},
		{"wrong magic", [](std::string& b) { b[0] = 'X'; }},
		{"wrong version", [](std::string& b) { b[4] = 2; }},
		{"unknown header flags", [](std::string& b) { b[6] = 1; }},
		{"more fields than present", [](std::string& b) { PutUInt32(b, 12, 3); }},
		{"huge field count", [](std::string& b) { PutUInt32(b, 12, 0xffffffff); }},
		{"fewer fields than present", [](std::string& b) { PutUInt32(b, 12, 1); }},
		{"body longer than the bytes", [&](std::string& b) {
			// The full size includes the 20-byte header, so the body claims 20 bytes more than
			// follow.
			PutUInt32(b, 16, uint32(valid.size()));
		}},
		{"body size beyond any limit", [](std::string& b) { PutUInt32(b, 16, 0xfffffff0); }},
		{"body shorter than the fields", [&](std::string& b) {
			// The true body size less one, which cuts into the last field although the bytes are
			// all there.
			PutUInt32(b, 16, uint32(valid.size() - 20 - 1));
		}},
		{"unknown field flags", [&](std::string& b) { b[kFirstField + 4] = char(0x80); }},
		{"name length past the end", [&](std::string& b) { b[kFirstField + 5] = char(255); }},
		{"zero values", [&](std::string& b) { PutUInt32(b, kFirstField + 7, 0); }},
		{"huge value count", [&](std::string& b) {
			PutUInt32(b, kFirstField + 7, 0x7fffffff);
		}},
		{"value size past the end", [&](std::string& b) {
			PutUInt32(b, kFirstField + 11, 0xffffff00);
		}},
		{"int32 of the wrong size", [&](std::string& b) {
			// Shrink the int32 value to 3 bytes and drop one byte to keep the rest aligned.
			PutUInt32(b, kFirstField + 11, 3);
			b.erase(kFirstField + 15, 1);
			// The body size is brought back in line with the shortened bytes; otherwise the case
			// would be refused for its length and not for the value size.
			PutUInt32(b, 16, uint32(b.size() - 20));
		}},
		{"string without terminator", [&](std::string& b) { b[b.size() - 1] = 'd'; }},
		{"string with a NUL inside", [&](std::string& b) { b[b.size() - 3] = '\0'; }},
		{"bool that is not 0 or 1", [&](std::string& b) {
			PutUInt32(b, kFirstField, 'BOOL');
			PutUInt32(b, kFirstField + 11, 1);
			// Turns the four-byte int32 into a one-byte bool: the type and size are rewritten,
			// bytes +16 to +18 are removed, and the remaining byte at +15 gets the value 7.
			b.erase(kFirstField + 16, 3);
			b[kFirstField + 15] = 7;
			PutUInt32(b, 16, uint32(b.size() - 20));
		}},
		{"the same name twice", [&](std::string& b) { b[kSecondField + 6] = 'n'; }},
		{"any-type field", [&](std::string& b) { PutUInt32(b, kFirstField, 'ANYT'); }},
		{"name with a NUL", [&](std::string& b) { b[kSecondField + 6] = '\0'; }},
	};

	for (const Case& c : cases) {
		std::string bytes = valid;
		c.damage(bytes);
		BMessage target('KEEP');
		target.AddInt32("old", 1);
		EXPECT_EQ(BPrivate::UnflattenFrom(target, bytes.data(), bytes.size()), B_BAD_DATA)
			<< c.what;
		EXPECT_TRUE(target.IsEmpty()) << c.what;
		// Neither the old code 'KEEP' nor the 'MALF' from the damaged bytes may remain.
		EXPECT_EQ(target.what, 0u) << c.what;

		// The same bytes go through the stream reader too, which has to refuse them in the same
		// way.
		BMemoryIO stream(bytes.data(), bytes.size());
		BMessage fromStream;
		EXPECT_EQ(fromStream.Unflatten(&stream), B_BAD_DATA) << c.what;
		EXPECT_TRUE(fromStream.IsEmpty()) << c.what;
	}

	// The undamaged bytes are fine, so the table above tests the damage only.
	BMessage check;
	EXPECT_EQ(BPrivate::UnflattenFrom(check, valid.data(), valid.size()), B_OK);
	EXPECT_EQ(check.GetInt32("n", 0), 5);
}


TEST(MessageFlattenTest, DamagedNestedMessageIsRefused)
{
	BMessage nested('NEST');
	nested.AddString("s", "abc");
	BMessage message('OUTR');
	message.AddMessage("inner", &nested);
	std::string bytes = Flatten(message);
	// The nested string's terminator is the last byte.
	bytes[bytes.size() - 1] = 'x';
	BMessage target;
	// The outer message is intact, so the refusal shows that nested messages are checked while the
	// outer one is read, not later when they are looked up.
	EXPECT_EQ(BPrivate::UnflattenFrom(target, bytes.data(), bytes.size()), B_BAD_DATA);
	EXPECT_TRUE(target.IsEmpty());
}


TEST(MessageFlattenTest, DeepNestingStopsAtALimit)
{
	BMessage message('LEAF');
	// Each pass wraps the message so far in a new one, so the leaf ends up 40 levels down.
	for (int depth = 0; depth < 40; depth++) {
		BMessage outer('NEST');
		outer.AddMessage("m", &message);
		message = outer;
	}
	// Flattening this depth succeeds; it is the reading side that refuses it.
	std::string bytes = Flatten(message);
	BMessage target;
	EXPECT_EQ(BPrivate::UnflattenFrom(target, bytes.data(), bytes.size()), B_BAD_DATA);

	BMessage shallow('LEAF');
	for (int depth = 0; depth < 8; depth++) {
		BMessage outer('NEST');
		outer.AddMessage("m", &shallow);
		shallow = outer;
	}
	bytes = Flatten(shallow);
	// Eight levels pass and 40 do not. The test leaves open where between them the limit lies. The
	// target is the one that failed above, so it also has to be usable again.
	EXPECT_EQ(BPrivate::UnflattenFrom(target, bytes.data(), bytes.size()), B_OK);
}


TEST(MessageFlattenTest, TrailingBytesAfterAMessageAreIgnored)
{
	BMessage message('TAIL');
	message.AddInt32("n", 9);
	// Adds seven bytes past the end that the header gives. Reading stops at that end, so a larger
	// buffer is no error.
	std::string bytes = Flatten(message) + "garbage";
	BMessage target;
	ASSERT_EQ(BPrivate::UnflattenFrom(target, bytes.data(), bytes.size()), B_OK);
	EXPECT_EQ(target.GetInt32("n", 0), 9);
}
