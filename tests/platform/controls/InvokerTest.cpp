/*
 * Checks where a BInvoker or BControl sends its message and what Invoke returns when it cannot
 * send. The fixture's window watches both codes and keeps a copy of each such message. Delivery
 * happens on the window's thread, so tests call Idle before they count.
 */
#include "ControlsTestSupport.h"

#include <Control.h>
#include <Invoker.h>

#include <gtest/gtest.h>

using namespace ControlsTest;

namespace {

const uint32 kSent = 'Tinv';
const uint32 kOther = 'Toth';

class InvokerTest : public testing::Test {
protected:
	void SetUp() override
	{
		EnsureApplication();
		fWindow = new RecordingWindow(BRect(100, 100, 199, 199));
		fWindow->Watch(kSent);
		fWindow->Watch(kOther);
		fWindow->Show();
	}

	void TearDown() override { Close(fWindow); }

	RecordingWindow* fWindow;
};


TEST_F(InvokerTest, InvokeSendsACopyToTheTarget)
{
	BInvoker invoker(new BMessage(kSent), fWindow);
	EXPECT_EQ(invoker.Command(), kSent);
	EXPECT_EQ(invoker.Target(), fWindow);
	EXPECT_EQ(invoker.Invoke(), B_OK);
	// A second send from the same invoker only works if the first did not use up its message.
	EXPECT_EQ(invoker.Invoke(), B_OK);
	BMessage other(kOther);
	other.AddInt32("n", 7);
	EXPECT_EQ(invoker.Invoke(&other), B_OK);
	Idle();
	EXPECT_EQ(fWindow->Count(kSent), 2u);
	ASSERT_EQ(fWindow->Count(kOther), 1u);
	EXPECT_EQ(fWindow->Received(kOther)[0].GetInt32("n", 0), 7);
	// The invoker's own message is untouched by sending.
	EXPECT_EQ(invoker.Message()->what, kSent);
}


TEST_F(InvokerTest, WithoutMessageOrTargetNothingIsSent)
{
	BInvoker noMessage(nullptr, fWindow);
	EXPECT_NE(noMessage.Invoke(), B_OK);
	EXPECT_EQ(noMessage.Command(), 0u);
	BInvoker noTarget(new BMessage(kSent), nullptr);
	EXPECT_NE(noTarget.Invoke(), B_OK);
	EXPECT_EQ(noTarget.Target(), nullptr);

	noTarget.SetTarget(BMessenger(fWindow));
	EXPECT_EQ(noTarget.Invoke(), B_OK);
	noTarget.SetMessage(nullptr);
	EXPECT_NE(noTarget.Invoke(), B_OK);
	Idle();
	// Of the four calls to Invoke only the third had both a message and a target, so exactly one
	// arrives.
	EXPECT_EQ(fWindow->Count(kSent), 1u);
}


TEST_F(InvokerTest, SendingToAWindowThatIsGoneFailsQuietly)
{
	RecordingWindow* gone = new RecordingWindow(BRect(300, 100, 399, 199));
	gone->Show();
	BInvoker invoker(new BMessage(kSent), gone);
	// The invoker outlives its target here, so Invoke must report an error instead of using the
	// deleted window.
	Close(gone);
	EXPECT_NE(invoker.Invoke(), B_OK);
}


TEST_F(InvokerTest, ControlTargetsItsWindowUnlessToldOtherwise)
{
	BControl* control = new BControl(BRect(0, 0, 10, 10), "c", "Label",
		new BMessage(kSent), B_FOLLOW_NONE, B_WILL_DRAW);
	{
		// The lock ends before Idle, because the window's thread needs it to deliver the message.
		BAutolock lock(fWindow);
		fWindow->Background()->AddChild(control);
		EXPECT_EQ(control->Target(), fWindow);
		control->SetValue(B_CONTROL_ON);
		EXPECT_EQ(control->Invoke(), B_OK);
	}
	Idle();
	std::vector<BMessage> sent = fWindow->Received(kSent);
	ASSERT_EQ(sent.size(), 1u);
	EXPECT_EQ(sent[0].GetInt32("be:value", -1), B_CONTROL_ON);
	// The view colour comes from the parent.
	BAutolock lock(fWindow);
	EXPECT_EQ(control->ViewColor(), fWindow->Background()->ViewColor());
}

}	// namespace
