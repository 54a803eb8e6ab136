/*
 * Exercises BMessage as a container of named lists of typed values: adding, finding, replacing,
 * removing, renaming, copying and querying. A test fills a message, calls one group of methods,
 * then checks the status codes and usually the state left behind, since a refused call must change
 * nothing. The codes separate three failures: a name held with another type gives B_BAD_TYPE, an
 * unknown name B_NAME_NOT_FOUND, and a position outside the list B_BAD_INDEX.
 * MessageWithEveryType() supplies a filled message where one is needed. No message is shared
 * between tests, so they can run in any order.
 */
#include <Message.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

// One value of every kind, added under its own name.
BMessage
MessageWithEveryType()
{
	BMessage message('ALLT');
	// Static, so that the address stored in the message still names a live object after this
	// function returns.
	static int anchor;
	BMessage nested('NEST');
	// Filled before it is added. The local goes away on return, yet a test still reads "inner" as
	// 7, so the outer message must hold its own copy.
	nested.AddInt32("inner", 7);
	// EXPECT and not ASSERT: the ASSERT macros return without a value, which does not compile in a
	// function that returns a message.
	EXPECT_EQ(message.AddBool("bool", true), B_OK);
	EXPECT_EQ(message.AddInt8("int8", -8), B_OK);
	EXPECT_EQ(message.AddInt16("int16", -1600), B_OK);
	EXPECT_EQ(message.AddInt32("int32", -320000), B_OK);
	EXPECT_EQ(message.AddInt64("int64", -6400000000LL), B_OK);
	EXPECT_EQ(message.AddFloat("float", 1.5f), B_OK);
	EXPECT_EQ(message.AddDouble("double", -2.25), B_OK);
	EXPECT_EQ(message.AddString("string", "hello"), B_OK);
	EXPECT_EQ(message.AddPoint("point", BPoint(3, 4)), B_OK);
	EXPECT_EQ(message.AddRect("rect", BRect(1, 2, 23, 24)), B_OK);
	EXPECT_EQ(message.AddPointer("pointer", &anchor), B_OK);
	EXPECT_EQ(message.AddMessage("message", &nested), B_OK);
	return message;
}

}	// namespace


TEST(MessageTest, FindReturnsWhatWasAdded)
{
	BMessage message = MessageWithEveryType();

	bool b = false;
	int8 i8 = 0;
	int16 i16 = 0;
	int32 i32 = 0;
	int64 i64 = 0;
	float f = 0;
	double d = 0;
	const char* s = nullptr;
	BPoint p;
	BRect r;
	void* ptr = nullptr;
	BMessage nested;
	// These are ASSERTs because the checks further down use the outputs. If FindString failed, s
	// would still be null when its text is compared.
	ASSERT_EQ(message.FindBool("bool", &b), B_OK);
	ASSERT_EQ(message.FindInt8("int8", &i8), B_OK);
	ASSERT_EQ(message.FindInt16("int16", &i16), B_OK);
	ASSERT_EQ(message.FindInt32("int32", &i32), B_OK);
	ASSERT_EQ(message.FindInt64("int64", &i64), B_OK);
	ASSERT_EQ(message.FindFloat("float", &f), B_OK);
	ASSERT_EQ(message.FindDouble("double", &d), B_OK);
	ASSERT_EQ(message.FindString("string", &s), B_OK);
	ASSERT_EQ(message.FindPoint("point", &p), B_OK);
	ASSERT_EQ(message.FindRect("rect", &r), B_OK);
	ASSERT_EQ(message.FindPointer("pointer", &ptr), B_OK);
	ASSERT_EQ(message.FindMessage("message", &nested), B_OK);

	EXPECT_TRUE(b);
	EXPECT_EQ(i8, -8);
	EXPECT_EQ(i16, -1600);
	EXPECT_EQ(i32, -320000);
	EXPECT_EQ(i64, -6400000000LL);
	EXPECT_EQ(f, 1.5f);
	EXPECT_EQ(d, -2.25);
	EXPECT_STREQ(s, "hello");
	EXPECT_EQ(p, BPoint(3, 4));
	EXPECT_EQ(r, BRect(1, 2, 23, 24));
	// The anchor is local to the helper, so its address cannot be compared here; only a non-null
	// pointer can be asked for.
	EXPECT_NE(ptr, nullptr);
	// A four-character literal is an int while the code is unsigned, hence the cast to compare
	// like with like.
	EXPECT_EQ(nested.what, uint32('NEST'));
	EXPECT_EQ(nested.GetInt32("inner", 0), 7);
	EXPECT_EQ(message.what, uint32('ALLT'));
}


TEST(MessageTest, FindOfAnotherTypeOrMissingNameOrIndexFails)
{
	BMessage message;
	message.AddInt32("count", 5);
	message.AddString("name", "x");

	// 99 is a marker that appears nowhere in the message, so a find that wrote to its output
	// despite failing would show.
	int16 i16 = 99;
	int32 i32 = 99;
	bool b = false;
	const char* s = nullptr;

	// Each row holds a call to be made later, so one loop can run finds of different types and
	// compare their status codes.
	struct Case {
		const char* what;
		std::function<status_t()> find;
		status_t expected;
	};
	// The lambdas capture by reference: they all search the one message and write to the locals
	// above, which is what lets the markers be checked after the loop.
	const Case cases[] = {
		{"int32 as int16", [&] { return message.FindInt16("count", &i16); }, B_BAD_TYPE},
		{"int32 as bool", [&] { return message.FindBool("count", &b); }, B_BAD_TYPE},
		{"int32 as string", [&] { return message.FindString("count", &s); }, B_BAD_TYPE},
		{"string as int32", [&] { return message.FindInt32("name", &i32); }, B_BAD_TYPE},
		{"missing name", [&] { return message.FindInt32("absent", &i32); }, B_NAME_NOT_FOUND},
		{"name differs in case", [&] { return message.FindInt32("Count", &i32); },
			B_NAME_NOT_FOUND},
		{"index 1 of one value", [&] { return message.FindInt32("count", 1, &i32); },
			B_BAD_INDEX},
		{"negative index", [&] { return message.FindInt32("count", -1, &i32); }, B_BAD_INDEX},
	};
	for (const Case& c : cases)
		EXPECT_EQ(c.find(), c.expected) << c.what;

	// A failed find leaves the output alone.
	EXPECT_EQ(i16, 99);
	// Every failing FindInt32 in the table was given this variable: wrong type, missing name,
	// wrong case and both bad indexes.
	EXPECT_EQ(i32, 99);
}


TEST(MessageTest, AddingAnotherTypeUnderAUsedNameFails)
{
	BMessage message;
	ASSERT_EQ(message.AddInt32("value", 1), B_OK);
	// The first add fixes the type of the name. The value 2 would fit an int32, but it is refused
	// and not converted.
	EXPECT_EQ(message.AddInt16("value", 2), B_BAD_TYPE);
	EXPECT_EQ(message.AddString("value", "3"), B_BAD_TYPE);

	type_code type = 0;
	int32 count = 0;
	ASSERT_EQ(message.GetInfo("value", &type, &count), B_OK);
	EXPECT_EQ(type, type_code(B_INT32_TYPE));
	// Neither refused add left a value behind: the name still holds the single int32.
	EXPECT_EQ(count, 1);
}


TEST(MessageTest, SeveralValuesUnderOneNameKeepTheirOrder)
{
	BMessage message;
	for (int32 i = 0; i < 5; i++)
		message.AddInt32("n", i * 10);
	// One string goes in as a C string and one as a BString; both overloads must append to the
	// same list.
	message.AddString("s", "first");
	message.AddString("s", BString("second"));

	for (int32 i = 0; i < 5; i++) {
		// Reset to -1 on each pass, a value outside the stored 0, 10, 20, 30, 40, so a leftover
		// from the last pass cannot satisfy the check.
		int32 value = -1;
		ASSERT_EQ(message.FindInt32("n", i, &value), B_OK);
		EXPECT_EQ(value, i * 10);
	}
	BString second;
	ASSERT_EQ(message.FindString("s", 1, &second), B_OK);
	EXPECT_EQ(second, "second");
	EXPECT_STREQ(message.GetString("s", 0, "none"), "first");
	// Two strings occupy indexes 0 and 1, so index 2 is one past the end and the default comes
	// back.
	EXPECT_STREQ(message.GetString("s", 2, "none"), "none");

	int32 count = 0;
	type_code type = 0;
	ASSERT_EQ(message.GetInfo("n", &type, &count), B_OK);
	EXPECT_EQ(count, 5);
}


TEST(MessageTest, ReplaceChangesOneValueAndNeedsItToExist)
{
	BMessage message;
	message.AddInt16("row", 1);
	message.AddInt16("row", 2);
	message.AddString("title", "old");
	message.AddBool("flag", false);

	// With an index, only that position changes: the row 1, 2 becomes 1, 20.
	EXPECT_EQ(message.ReplaceInt16("row", 1, 20), B_OK);
	// The new text is much longer than "old", so replacing must cope with a value that changes
	// size.
	EXPECT_EQ(message.ReplaceString("title", "a much longer title than before"), B_OK);
	EXPECT_EQ(message.ReplaceBool("flag", true), B_OK);
	// Index 2 equals the number of values. Replace does not append there; it reports a bad index.
	EXPECT_EQ(message.ReplaceInt16("row", 2, 30), B_BAD_INDEX);
	EXPECT_EQ(message.ReplaceInt16("absent", 1), B_NAME_NOT_FOUND);
	EXPECT_EQ(message.ReplaceInt32("row", 1), B_BAD_TYPE);

	// The default of -1 differs from both stored values, so a missing value cannot pass for a
	// stored one.
	EXPECT_EQ(message.GetInt16("row", 0, -1), 1);
	EXPECT_EQ(message.GetInt16("row", 1, -1), 20);
	EXPECT_STREQ(message.GetString("title"), "a much longer title than before");
	EXPECT_TRUE(message.GetBool("flag"));
	int32 count = 0;
	type_code type;
	message.GetInfo("row", &type, &count);
	// Still two values, so the refused replace at index 2 added nothing.
	EXPECT_EQ(count, 2);
}


TEST(MessageTest, RemoveDataAndRemoveName)
{
	BMessage message;
	message.AddInt32("n", 1);
	message.AddInt32("n", 2);
	message.AddInt32("n", 3);
	message.AddString("other", "x");

	// Removing closes the gap: 1, 2, 3 becomes 1, 3, and the value 3 moves from index 2 to index
	// 1. Code that removes while walking forward would skip a value.
	EXPECT_EQ(message.RemoveData("n", 1), B_OK);
	EXPECT_EQ(message.GetInt32("n", 0, 0), 1);
	EXPECT_EQ(message.GetInt32("n", 1, 0), 3);
	EXPECT_EQ(message.RemoveData("n", 2), B_BAD_INDEX);

	// Removing the last value removes the name.
	EXPECT_EQ(message.RemoveData("n", 0), B_OK);
	// Index 0 again, because the remaining 3 has moved down to it.
	EXPECT_EQ(message.RemoveData("n", 0), B_OK);
	EXPECT_FALSE(message.HasInt32("n"));
	// Only "other" is left; "n" went away with its last value.
	EXPECT_EQ(message.CountNames(B_ANY_TYPE), 1);

	EXPECT_EQ(message.RemoveName("absent"), B_NAME_NOT_FOUND);
	EXPECT_EQ(message.RemoveName("other"), B_OK);
	EXPECT_TRUE(message.IsEmpty());

	// A removed name can come back with another type.
	EXPECT_EQ(message.AddBool("other", true), B_OK);
}


TEST(MessageTest, MakeEmptyKeepsTheCode)
{
	BMessage message = MessageWithEveryType();
	EXPECT_FALSE(message.IsEmpty());
	message.MakeEmpty();
	EXPECT_TRUE(message.IsEmpty());
	EXPECT_EQ(message.CountNames(B_ANY_TYPE), 0);
	EXPECT_EQ(message.what, uint32('ALLT'));
}


TEST(MessageTest, CopiesAreIndependent)
{
	BMessage original('ORIG');
	original.AddString("name", "original");
	original.AddInt32("n", 1);

	BMessage copy(original);
	copy.ReplaceString("name", "copy");
	copy.AddInt32("n", 2);
	copy.what = 'COPY';

	BMessage assigned;
	// Assigned after the copy was changed but before "n" leaves the original, so it must show the
	// original's code and its "n", whatever happens to the other two.
	assigned = original;
	original.RemoveName("n");

	EXPECT_STREQ(original.GetString("name"), "original");
	EXPECT_EQ(original.what, uint32('ORIG'));
	EXPECT_FALSE(original.HasInt32("n"));
	EXPECT_STREQ(copy.GetString("name"), "copy");
	// Index 1 exists only in the copy, where 2 was appended after the 1 it was copied with.
	EXPECT_EQ(copy.GetInt32("n", 1, 0), 2);
	EXPECT_EQ(assigned.what, uint32('ORIG'));
	EXPECT_EQ(assigned.GetInt32("n", 0), 1);

	// The string a Find hands out belongs to its own message.
	const char* fromCopy = nullptr;
	copy.FindString("name", &fromCopy);
	original.ReplaceString("name", "changed again");
	EXPECT_STREQ(fromCopy, "copy");
}


TEST(MessageTest, GetGivesTheDefaultForMissingOrMistypedFields)
{
	BMessage message;
	message.AddInt32("int", 12);
	message.AddString("string", "s");

	EXPECT_EQ(message.GetInt32("int", -1), 12);
	EXPECT_EQ(message.GetInt32("missing", -1), -1);
	// 12 would fit an int16, but a type mismatch counts as missing and gives the default 5.
	EXPECT_EQ(message.GetInt16("int", 5), 5);
	EXPECT_STREQ(message.GetString("int", "fallback"), "fallback");
	// Without a default argument GetBool() falls back to false, and GetPointer() below to null.
	EXPECT_FALSE(message.GetBool("string"));
	EXPECT_TRUE(message.GetBool("string", true));
	EXPECT_EQ(message.GetRect("int", BRect(0, 0, 9, 9)), BRect(0, 0, 9, 9));
	EXPECT_EQ(message.GetPointer("int"), nullptr);
}


TEST(MessageTest, GetInfoByTypeWalksTheNamesOfThatType)
{
	BMessage message;
	message.AddInt32("a", 1);
	message.AddString("b", "x");
	message.AddInt32("c", 2);
	message.AddInt32("c", 3);

	// Names are counted, not values: "a" and "c" make 2, although "c" holds two values.
	EXPECT_EQ(message.CountNames(B_INT32_TYPE), 2);
	EXPECT_EQ(message.CountNames(B_STRING_TYPE), 1);
	EXPECT_EQ(message.CountNames(B_RECT_TYPE), 0);
	EXPECT_EQ(message.CountNames(B_ANY_TYPE), 3);

	char* name = nullptr;
	type_code type = 0;
	int32 count = 0;
	// The index counts only names of the given type. Among the int32 names "a" is 0 and "c" is 1,
	// while with B_ANY_TYPE below index 1 is "b".
	ASSERT_EQ(message.GetInfo(B_INT32_TYPE, 1, &name, &type, &count), B_OK);
	EXPECT_STREQ(name, "c");
	EXPECT_EQ(type, type_code(B_INT32_TYPE));
	EXPECT_EQ(count, 2);
	ASSERT_EQ(message.GetInfo(B_ANY_TYPE, 1, &name, &type, &count), B_OK);
	EXPECT_STREQ(name, "b");
	EXPECT_EQ(message.GetInfo(B_INT32_TYPE, 2, &name, &type, &count), B_BAD_INDEX);
	// A type with no names at all gives B_BAD_TYPE, not B_BAD_INDEX, so a loop over names should
	// stop at anything other than B_OK.
	EXPECT_EQ(message.GetInfo(B_RECT_TYPE, 0, &name, &type, &count), B_BAD_TYPE);
	EXPECT_EQ(message.GetInfo("absent", &type, &count), B_NAME_NOT_FOUND);
}


TEST(MessageTest, HasChecksNameTypeAndIndex)
{
	BMessage message = MessageWithEveryType();
	EXPECT_TRUE(message.HasBool("bool"));
	EXPECT_TRUE(message.HasRect("rect"));
	EXPECT_TRUE(message.HasMessage("message"));
	EXPECT_FALSE(message.HasInt32("bool"));
	// The single string sits at index 0, so asking for index 1 is false even though name and type
	// match.
	EXPECT_FALSE(message.HasString("string", 1));
	EXPECT_TRUE(message.HasData("int16", B_INT16_TYPE));
	// B_ANY_TYPE matches whatever type the name holds.
	EXPECT_TRUE(message.HasData("int16", B_ANY_TYPE));
	EXPECT_FALSE(message.HasData("int16", B_INT32_TYPE));
}


TEST(MessageTest, NullAndOverlongNamesAreRefused)
{
	BMessage message;
	EXPECT_EQ(message.AddInt32(nullptr, 1), B_BAD_VALUE);
	std::string longName(256, 'n');
	EXPECT_EQ(message.AddInt32(longName.c_str(), 1), B_BAD_VALUE);
	// Dropping one character gives 255, the longest name accepted; 256 is already refused.
	EXPECT_EQ(message.AddInt32(longName.substr(1).c_str(), 1), B_OK);
	int32 value;
	EXPECT_NE(message.FindInt32(nullptr, &value), B_OK);
	EXPECT_TRUE(message.AddString("null string", static_cast<const char*>(nullptr)) == B_OK);
	// A null string is stored as an empty one. The field exists, so the result is "" and not the
	// default "x".
	EXPECT_STREQ(message.GetString("null string", "x"), "");
}


TEST(MessageTest, StringsKeepEveryByte)
{
	// Holds a two-byte and a three-byte UTF-8 character as well as a tab, so any conversion or
	// trimming would show.
	const char* text = "caf\xc3\xa9 \xe2\x98\x83 with spaces\tand tabs";
	BMessage message;
	message.AddString("text", text);
	EXPECT_STREQ(message.GetString("text"), text);

	const void* data = nullptr;
	ssize_t size = 0;
	ASSERT_EQ(message.FindData("text", B_STRING_TYPE, &data, &size), B_OK);
	// The stored size includes the terminating null: the text is 30 bytes long, so 31 are
	// reported.
	EXPECT_EQ(size, ssize_t(strlen(text) + 1));
}


TEST(MessageTest, RawDataOfAFixedSizeMustKeepItsSize)
{
	BMessage message;
	const char bytes[4] = {1, 2, 3, 4};
	ASSERT_EQ(message.AddData("raw", B_RAW_TYPE, bytes, 4), B_OK);
	// The first item set the size for this name to 4 bytes, so an item of 3 is refused.
	EXPECT_EQ(message.AddData("raw", B_RAW_TYPE, bytes, 3), B_BAD_VALUE);
	// The final false says that sizes may vary, which lets the 2-byte item follow the 4-byte one.
	ASSERT_EQ(message.AddData("var", B_RAW_TYPE, bytes, 4, false), B_OK);
	EXPECT_EQ(message.AddData("var", B_RAW_TYPE, bytes, 2, false), B_OK);

	const void* found = nullptr;
	ssize_t size = 0;
	ASSERT_EQ(message.FindData("var", B_RAW_TYPE, 1, &found, &size), B_OK);
	EXPECT_EQ(size, 2);
	EXPECT_EQ(memcmp(found, bytes, 2), 0);
}


TEST(MessageTest, RenameKeepsValuesAndRefusesTakenNames)
{
	BMessage message;
	message.AddInt32("old", 4);
	message.AddInt32("taken", 5);
	EXPECT_EQ(message.Rename("old", "taken"), B_NAME_IN_USE);
	EXPECT_EQ(message.Rename("absent", "x"), B_NAME_NOT_FOUND);
	// Works only because the refused rename above left "old" in place with its value.
	EXPECT_EQ(message.Rename("old", "new"), B_OK);
	EXPECT_EQ(message.GetInt32("new", 0), 4);
	EXPECT_FALSE(message.HasInt32("old"));
}


TEST(MessageTest, SystemCodesAreRecognised)
{
	// The messages carry no fields, so the answer can come from the code alone.
	EXPECT_TRUE(BMessage(B_QUIT_REQUESTED).IsSystem());
	EXPECT_TRUE(BMessage(B_KEY_DOWN).IsSystem());
	EXPECT_FALSE(BMessage('MSGa').IsSystem());
	EXPECT_FALSE(BMessage(uint32(0)).IsSystem());
}
