// Writes a settings file as a hand-edited one could be, for the real-display checks:
//   xvfb_SettingsProgram <file> [theme=NAME] [level=N] [customwidth=N] [customheight=N]
//       [customcount=N]
// or prints the theme a settings file holds, as the game saved it:
//   xvfb_SettingsProgram --theme <file>
#include <File.h>
#include <Message.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int
main(int argc, char** argv)
{
	if (argc < 2) {
		std::fprintf(stderr, "usage: %s <file> [field=value]...\n", argv[0]);
		return 2;
	}
	if (std::strcmp(argv[1], "--theme") == 0) {
		BFile file(argc == 3 ? argv[2] : "", B_READ_ONLY);
		BMessage saved;
		const char* theme;
		if (file.InitCheck() != B_OK || saved.Unflatten(&file) != B_OK
			|| saved.FindString("theme", &theme) != B_OK) {
			std::fprintf(stderr, "no theme in %s\n", argc == 3 ? argv[2] : "(no file)");
			return 1;
		}
		std::printf("%s\n", theme);
		return 0;
	}
	BMessage settings(0);
	for (int i = 2; i < argc; i++) {
		const char* equals = std::strchr(argv[i], '=');
		if (equals == nullptr) {
			std::fprintf(stderr, "not field=value: %s\n", argv[i]);
			return 2;
		}
		std::string field(argv[i], equals - argv[i]);
		const char* value = equals + 1;
		if (field == "theme")
			settings.AddString("theme", value);
		else if (field == "level")
			settings.AddInt32("level", std::atoi(value));
		else if (field == "customwidth" || field == "customheight" || field == "customcount")
			settings.AddInt16(field.c_str(), static_cast<int16>(std::atoi(value)));
		else {
			std::fprintf(stderr, "unknown field: %s\n", field.c_str());
			return 2;
		}
	}
	BFile file(argv[1], B_READ_WRITE | B_CREATE_FILE | B_ERASE_FILE);
	if (file.InitCheck() != B_OK || settings.Flatten(&file) != B_OK) {
		std::fprintf(stderr, "cannot write %s\n", argv[1]);
		return 1;
	}
	return 0;
}
