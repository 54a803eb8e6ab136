// Linked into the tests of the kits below the display chooser: their program's display is
// the headless screen, registered before main() as the chooser registers its choice.
#include <DisplayBackend.h>
#include <HeadlessDisplay.h>

namespace {

const BPrivate::DisplayOpener kHeadless = { nullptr, &BPrivate::CreateHeadlessDisplay };

[[maybe_unused]] const bool sRegistered = (BPrivate::SetDisplayOpener(&kHeadless), true);

}	// namespace
