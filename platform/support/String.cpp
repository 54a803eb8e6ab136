/*
 * Implements a mutable byte string on top of the std::string in fData. Offsets and lengths count
 * bytes; CountChars alone decodes UTF-8. A null C string is taken as empty text when assigned or
 * compared, adds nothing when appended or inserted, and is not found when searched for. Calls that
 * change the string return *this so that they can be chained, and offsets are checked or clamped
 * before they reach std::string, which throws on positions past the end.
 */
#include <String.h>

#include <Utf8.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

std::string
Bounded(const char* string, int32 maxLength)
{
	// Tested before the cast, which would turn a negative maxLength into a huge size_t.
	if (string == nullptr || maxLength <= 0)
		return std::string();
	// Stops at the terminator or at the limit, so an unterminated buffer of maxLength bytes is
	// fine: ("hello", 3) gives "hel", ("hi", 10) gives "hi".
	size_t length = strnlen(string, static_cast<size_t>(maxLength));
	return std::string(string, length);
}

}	// namespace

BString::BString() = default;
BString::BString(const char* string) : fData(string != nullptr ? string : "") {}
BString::BString(const char* string, int32 maxLength) : fData(Bounded(string, maxLength)) {}
BString::BString(const BString& other) = default;
BString::BString(BString&& other) noexcept = default;
BString::~BString() = default;

int32
BString::CountChars() const
{
	// As the text is drawn: each invalid byte counts as a character of its own.
	int32 count = 0;
	const char* cursor = fData.data();
	const char* end = cursor + fData.size();
	while (cursor < end) {
		// The loop relies on Decode moving cursor forward, since nothing else here does.
		BPrivate::Utf8::Decode(cursor, end);
		count++;
	}
	return count;
}

BString& BString::operator=(const BString& other) = default;
BString& BString::operator=(BString&& other) noexcept = default;

BString&
BString::operator=(const char* string)
{
	return SetTo(string);
}

BString&
BString::operator=(char c)
{
	// One byte is stored whatever its value, so '\0' gives a string of length 1, not an empty one.
	fData.assign(1, c);
	return *this;
}

BString&
BString::SetTo(const char* string)
{
	fData = string != nullptr ? string : "";
	return *this;
}

BString&
BString::SetTo(const char* string, int32 maxLength)
{
	fData = Bounded(string, maxLength);
	return *this;
}

BString&
BString::Adopt(BString& from)
{
	fData = std::move(from.fData);
	// A moved-from std::string is valid but has unspecified contents, so it is emptied explicitly.
	from.fData.clear();
	return *this;
}

BString& BString::operator+=(const BString& string) { fData += string.fData; return *this; }

BString&
BString::operator+=(const char* string)
{
	if (string != nullptr)
		fData += string;
	return *this;
}

BString& BString::operator+=(char c) { fData += c; return *this; }

BString&
BString::Append(const char* string, int32 length)
{
	// A null string or a length of zero or less appends nothing, because Bounded then gives an
	// empty string.
	fData += Bounded(string, length);
	return *this;
}

BString& BString::Append(const BString& string) { fData += string.fData; return *this; }

BString&
BString::Prepend(const char* string)
{
	if (string != nullptr)
		fData.insert(0, string);
	return *this;
}

BString&
BString::Insert(const char* string, int32 position)
{
	if (string == nullptr)
		return *this;
	// Positions outside the text go to the nearer end: in a string of 5 bytes, -3 inserts at 0 and
	// 9 appends.
	size_t at = static_cast<size_t>(std::clamp<int32>(position, 0, Length()));
	fData.insert(at, string);
	return *this;
}

BString& BString::operator<<(const char* string) { return *this += string; }
BString& BString::operator<<(const BString& string) { return *this += string; }
BString& BString::operator<<(char c) { return *this += c; }
BString& BString::operator<<(int value) { fData += std::to_string(value); return *this; }
BString& BString::operator<<(unsigned int value) { fData += std::to_string(value); return *this; }
BString& BString::operator<<(long value) { fData += std::to_string(value); return *this; }
BString& BString::operator<<(unsigned long value) { fData += std::to_string(value); return *this; }
BString& BString::operator<<(long long value) { fData += std::to_string(value); return *this; }
BString& BString::operator<<(unsigned long long value) { fData += std::to_string(value); return *this; }

BString&
BString::operator<<(float value)
{
	char buffer[64];
	// The largest float has 39 digits before the point, so 64 bytes also hold the sign, the
	// decimals and the terminator.
	std::snprintf(buffer, sizeof(buffer), "%.2f", static_cast<double>(value));
	fData += buffer;
	return *this;
}

BString&
BString::Truncate(int32 newLength)
{
	if (newLength < 0)
		newLength = 0;
	// Without this test resize would lengthen a shorter string with zero bytes.
	if (newLength < Length())
		fData.resize(static_cast<size_t>(newLength));
	return *this;
}

BString&
BString::Remove(int32 from, int32 length)
{
	// Only from needs an upper check, as erase stops at the end by itself: Remove(3, 100) on
	// "hello" leaves "hel".
	if (from < 0 || from >= Length() || length <= 0)
		return *this;
	fData.erase(static_cast<size_t>(from), static_cast<size_t>(length));
	return *this;
}

BString&
BString::RemoveAll(const char* string)
{
	return ReplaceAll(string, "");
}

BString&
BString::ReplaceAll(const char* old, const char* with)
{
	// An empty pattern matches at every position, so the loop below would never end.
	if (old == nullptr || *old == '\0')
		return *this;
	std::string replacement = with != nullptr ? with : "";
	size_t oldLength = std::strlen(old);
	size_t at = 0;
	while ((at = fData.find(old, at)) != std::string::npos) {
		fData.replace(at, oldLength, replacement);
		// Skips the inserted text so that it is not matched again: replacing "a" with "aa" in
		// "aba" gives "aabaa" and stops.
		at += replacement.size();
	}
	return *this;
}

BString&
BString::Trim()
{
	size_t first = 0;
	// The cast matters: isspace is undefined for negative values, which bytes above 127 have where
	// char is signed.
	while (first < fData.size() && std::isspace(static_cast<unsigned char>(fData[first])))
		first++;
	size_t last = fData.size();
	// Stopping at first makes a string of nothing but whitespace come out empty.
	while (last > first && std::isspace(static_cast<unsigned char>(fData[last - 1])))
		last--;
	fData = fData.substr(first, last - first);
	return *this;
}

BString&
BString::ToLower()
{
	// Converts byte by byte under the current C locale, so the length never changes.
	for (char& c : fData)
		c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
	return *this;
}

BString&
BString::ToUpper()
{
	for (char& c : fData)
		c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
	return *this;
}

int
BString::Compare(const char* string) const
{
	// strcmp stops at the first zero byte, so anything stored after one is ignored here.
	return std::strcmp(fData.c_str(), string != nullptr ? string : "");
}

int
BString::Compare(const BString& string) const
{
	// Compares the full lengths, embedded zero bytes included, unlike the overload for C strings.
	return fData.compare(string.fData);
}

int
BString::ICompare(const char* string) const
{
	return strcasecmp(fData.c_str(), string != nullptr ? string : "");
}

bool
BString::operator==(const char* string) const
{
	return Compare(string) == 0;
}

int32
BString::FindFirst(const char* string, int32 fromOffset) const
{
	if (string == nullptr || fromOffset < 0)
		return -1;
	// An offset past the end needs no check of its own, because find answers it with npos.
	size_t at = fData.find(string, static_cast<size_t>(fromOffset));
	return at == std::string::npos ? -1 : static_cast<int32>(at);
}

int32
BString::FindFirst(char c, int32 fromOffset) const
{
	if (fromOffset < 0)
		return -1;
	size_t at = fData.find(c, static_cast<size_t>(fromOffset));
	return at == std::string::npos ? -1 : static_cast<int32>(at);
}

int32
BString::FindLast(const char* string) const
{
	if (string == nullptr)
		return -1;
	size_t at = fData.rfind(string);
	return at == std::string::npos ? -1 : static_cast<int32>(at);
}

int32
BString::FindLast(char c) const
{
	size_t at = fData.rfind(c);
	return at == std::string::npos ? -1 : static_cast<int32>(at);
}

bool
BString::StartsWith(const char* prefix) const
{
	// A search backwards from position 0 can match only there, so the rest of the text is not
	// scanned. An empty prefix matches.
	return prefix != nullptr && fData.rfind(prefix, 0) == 0;
}

bool
BString::EndsWith(const char* suffix) const
{
	if (suffix == nullptr)
		return false;
	size_t length = std::strlen(suffix);
	// The length is compared first, or the subtraction would wrap around for a suffix longer than
	// the text.
	return length <= fData.size() && fData.compare(fData.size() - length, length, suffix) == 0;
}

BString&
BString::CopyInto(BString& into, int32 fromOffset, int32 length) const
{
	// An offset equal to the length is allowed and gives an empty result; beyond it substr would
	// throw. A length running past the end is cut there.
	if (fromOffset < 0 || fromOffset > Length() || length < 0) {
		into.fData.clear();
		return into;
	}
	into.fData = fData.substr(static_cast<size_t>(fromOffset), static_cast<size_t>(length));
	return into;
}

char
BString::ByteAt(int32 index) const
{
	// The '\0' for a bad index looks the same as a zero byte stored in the text.
	if (index < 0 || index >= Length())
		return '\0';
	return fData[static_cast<size_t>(index)];
}

bool
operator==(const char* string, const BString& other)
{
	return other == string;
}

bool
operator!=(const char* string, const BString& other)
{
	return !(other == string);
}
