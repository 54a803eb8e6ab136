// The window's default button as a BButton: defined in the controls kit, which knows the
// class, so that the interface kit below it only keeps the view that Enter goes to.
#include <Button.h>
#include <Window.h>


void
BWindow::SetDefaultButton(BButton* button)
{
	// Only recorded here: the button draws its own default look (BButton::MakeDefault).
	fDefaultButton = button;
}


BButton*
BWindow::DefaultButton() const
{
	return static_cast<BButton*>(fDefaultButton);
}
