/*
 * Wraps a std::string in an interface that counts in int32 and chains its edits by returning the
 * string itself. Lengths and offsets are in bytes, not characters, which matters for UTF-8 text.
 * Small accessors are inline and read the wrapped string directly.
 */
#ifndef _B_STRING_H
#define _B_STRING_H

#include <SupportDefs.h>

#include <string>

// A byte string. Comparisons are exact, case-sensitive byte comparisons.
class BString {
public:
							BString();
							BString(const char* string);
							// The limit is in bytes, so it can cut a multibyte character in half.
							BString(const char* string, int32 maxLength);
							BString(const BString& other);
							BString(BString&& other) noexcept;
							~BString();

			// Never null. The pointer is valid only until the string is changed or destroyed.
			const char*		String() const { return fData.c_str(); }
			int32			Length() const { return static_cast<int32>(fData.size()); }
			bool			IsEmpty() const { return fData.empty(); }
			// Differs from Length() for text beyond ASCII: a two-byte UTF-8 character counts once
			// here and twice there.
			int32			CountChars() const;

			BString&		operator=(const BString& other);
			BString&		operator=(BString&& other) noexcept;
			BString&		operator=(const char* string);
			BString&		operator=(char c);

			BString&		SetTo(const char* string);
			BString&		SetTo(const char* string, int32 maxLength);
			// Takes the contents out of the argument, which is why that is not const.
			BString&		Adopt(BString& from);

			BString&		operator+=(const BString& string);
			BString&		operator+=(const char* string);
			BString&		operator+=(char c);
			BString&		Append(const char* string, int32 length);
			BString&		Append(const BString& string);
			BString&		Prepend(const char* string);
			BString&		Insert(const char* string, int32 position);

			BString&		operator<<(const char* string);
			BString&		operator<<(const BString& string);
			BString&		operator<<(char c);
			// Numbers are appended as text: << 65 adds the two characters "65", while << 'A' goes
			// to the char form and adds one.
			BString&		operator<<(int value);
			BString&		operator<<(unsigned int value);
			BString&		operator<<(long value);
			BString&		operator<<(unsigned long value);
			BString&		operator<<(long long value);
			BString&		operator<<(unsigned long long value);
			BString&		operator<<(float value);

			BString&		Truncate(int32 newLength);
			BString&		Remove(int32 from, int32 length);
			BString&		RemoveAll(const char* string);
			BString&		ReplaceAll(const char* old, const char* with);
			BString&		Trim();
			BString&		ToLower();
			BString&		ToUpper();

			int				Compare(const char* string) const;
			int				Compare(const BString& string) const;
			int				ICompare(const char* string) const;
			bool			operator==(const BString& other) const { return fData == other.fData; }
			bool			operator==(const char* string) const;
			bool			operator!=(const BString& other) const { return !(*this == other); }
			bool			operator!=(const char* string) const { return !(*this == string); }
			bool			operator<(const BString& other) const { return fData < other.fData; }

			int32			FindFirst(const char* string, int32 fromOffset = 0) const;
			int32			FindFirst(char c, int32 fromOffset = 0) const;
			int32			FindLast(const char* string) const;
			int32			FindLast(char c) const;
			bool			StartsWith(const char* prefix) const;
			bool			EndsWith(const char* suffix) const;

			BString&		CopyInto(BString& into, int32 fromOffset, int32 length) const;
			char			ByteAt(int32 index) const;
			// Makes no range check. The index must lie between 0 and Length(), where Length()
			// itself yields the zero byte; -1 would turn into a huge unsigned index.
			char			operator[](int32 index) const { return fData[static_cast<size_t>(index)]; }

	// Bridges to the standard library for platform code.
							BString(const std::string& string) : fData(string) {}
			// A reference to the live member, so it must not outlive this object.
			const std::string& StdString() const { return fData; }

private:
			// May contain zero bytes; Length() counts them, but a reader of String() stops at the
			// first.
			std::string		fData;
};

// Free functions, so that a C string can stand on the left of the comparison.
bool operator==(const char* string, const BString& other);
bool operator!=(const char* string, const BString& other);

#endif	// _B_STRING_H
