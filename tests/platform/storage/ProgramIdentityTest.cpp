// Who the program is to the desktop comes from the resources it embeds; this test program
// embeds the game's.
#include <EmbeddedResources.h>
#include <ProgramIdentity.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

using BPrivate::DesktopId;
using BPrivate::EnvironmentNameFor;
using BPrivate::ProgramName;

TEST(ProgramIdentityTest, TheNamesComeFromTheEmbeddedResources)
{
	EXPECT_STREQ(ProgramName().String(), "Talvane");
	EXPECT_STREQ(DesktopId().String(), "talvane");
	EXPECT_STREQ(BPrivate::EnvironmentName("DISPLAY").String(), "TALVANE_DISPLAY");
}


TEST(ProgramIdentityTest, WithoutResourcesTheExecutableNamesTheProgram)
{
	const BPrivate::EmbeddedResource* table = BPrivate::ResourceAt(0);
	int32 count = BPrivate::CountResources();
	ASSERT_NE(table, nullptr);
	BPrivate::SetEmbeddedResources(nullptr, 0);
	BString name = ProgramName();
	BString id = DesktopId();
	BPrivate::SetEmbeddedResources(table, count);

	EXPECT_STREQ(name.String(), program_invocation_short_name);
	std::string lower = program_invocation_short_name;
	for (char& c : lower)
		c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
	EXPECT_EQ(std::string(id.String()), lower);
	// And the resources are back.
	EXPECT_STREQ(ProgramName().String(), "Talvane");
}


TEST(ProgramIdentityTest, EnvironmentNamesAreTheProgramsNameInCapitalsAndUnderscores)
{
	struct Case {
		const char*	program;
		const char*	what;
		const char*	expected;
	};
	const Case cases[] = {
		{ "Talvane", "SCALE", "TALVANE_SCALE" },
		{ "my-game 2", "DISPLAY", "MY_GAME_2_DISPLAY" },
		// Each byte of a letter beyond ASCII becomes one underscore.
		{ "Caf\xc3\xa9", "AUDIO", "CAF___AUDIO" },
		{ "", "DISPLAY", "_DISPLAY" },
		{ nullptr, nullptr, "_" },
	};
	for (const Case& test : cases) {
		EXPECT_STREQ(EnvironmentNameFor(test.program, test.what).String(), test.expected)
			<< (test.program != nullptr ? test.program : "(null)");
	}
}
