// Messages and the adapter between generic messages and handlers; the
// toolkit error it raises.
#include <gtest/gtest.h>

#include <boost/bind/bind.hpp>
#include <boost/make_shared.hpp>

#include "core/throw_error.h"
#include "toolkit/controls.h"
#include "toolkit/messages.h"

namespace {

using moxcore::config::ToolkitError;
using moxui::MessageT;
using moxui::UI_ControlChangedMessage;
using moxui::UI_Node;

// A message of another type than any handler expects.
class OtherMessage : public MessageT<UI_Node> {
 public:
  using MessageT::MessageT;
};

// A handler's owner that adds a bound number to its count, so that the count shows both that the
// handler ran and that the extra argument arrived.
struct Recorder {
  int calls = 0;
  const UI_Node* sender = nullptr;
  void OnChanged(UI_ControlChangedMessage* message, int step) {
    calls += step;
    sender = message->GetSender();
  }
};

TEST(MessageFunctionAdapter, PassesTheRightTypeOnAndRejectsAnother) {
  Recorder recorder;
  auto swatch = moxui::UI_Swatch::Create();
  // boost::bind leaves the message open as _1 and fixes step at 5. The adapter wraps that in a
  // function taking the generic message, converts the message to the handler's type and then calls
  // on, so a single call raises the count by 5.
  const moxui::ChangeFunctionPtr function =
      boost::make_shared<moxui::ChangeFunction>(moxui::MessageFunctionAdapter<UI_ControlChangedMessage>(
          boost::bind(&Recorder::OnChanged, &recorder, boost::placeholders::_1, 5)));
  UI_ControlChangedMessage changed(swatch.get());
  (*function)(&changed);
  EXPECT_EQ(recorder.calls, 5);
  EXPECT_EQ(recorder.sender, swatch.get());

  // The sender is the same as before and only the message's class differs, so a rejection can come
  // from nothing but the type.
  OtherMessage other(swatch.get());
  try {
    (*function)(&other);
    FAIL() << "no error for a message of another type";
  } catch (const ToolkitError& error) {
    EXPECT_EQ(error.Level(), 1);
    EXPECT_EQ(error.Key(), "$$$/moxcore/utility/Error/InvalidTypeConversion=Invalid type conversion.");
    EXPECT_EQ(error.Area(), 105);
    EXPECT_EQ(error.Code(), 21);
    EXPECT_TRUE(error.ReportToUser());
    // This message has no placeholders, so every replacement value stays empty.
    for (const auto& value : error.Replacements()) EXPECT_TRUE(value.IsEmpty());
    EXPECT_STREQ(error.what(), "Invalid type conversion.");
  }
  // The count is still that of the first message: the type is checked before the handler is
  // called.
  EXPECT_EQ(recorder.calls, 5) << "the handler ran for a rejected message";
}

TEST(ThrowError, CarriesItsPayloadAndFillsReplacements) {
  using moxcore::config::ReplacementValue;
  try {
    // The first value fills both places marked ^0 and the second fills ^1. The two empty values
    // stand for placeholders that the text does not use.
    moxcore::config::ThrowError(3, "$$$/a/b=File ^0 has ^1 lines, not ^0", 7, 9, false, ReplacementValue("x.txt"),
                                ReplacementValue("4"), ReplacementValue(), ReplacementValue());
    FAIL();
  } catch (const ToolkitError& error) {
    EXPECT_EQ(error.Level(), 3);
    EXPECT_EQ(error.Area(), 7);
    EXPECT_EQ(error.Code(), 9);
    EXPECT_FALSE(error.ReportToUser());
    EXPECT_STREQ(error.what(), "File x.txt has 4 lines, not x.txt");
    EXPECT_EQ(error.Replacements()[1].Text(), "4");
  }
}

TEST(ControlMessages, OperatingSendsOneChangeToEachBoundFunctionInOrder) {
  auto box = moxui::UI_Checkbox::Create("Box");
  std::vector<int> order;
  for (int tag : {1, 2}) {
    // The functions are stored in the box, so the box is captured by reference; a counted copy
    // would have the box keep itself alive.
    box->NotifyWhenChanged(boost::make_shared<moxui::ChangeFunction>([&order, tag, &box](MessageT<UI_Node>* message) {
      EXPECT_NE(dynamic_cast<UI_ControlChangedMessage*>(message), nullptr);
      EXPECT_EQ(message->GetSender(), box.get());
      // Tens give the function and units the state: 21 is the second function seeing a checked
      // box. The value is read inside the handler, so it must already have changed when the
      // message is sent.
      order.push_back(tag * 10 + box->GetValue());
    }));
  }
  box->Operate();                        // unchecked -> checked
  box->SetValue(moxui::kCheckboxMixed);  // from code: no message
  box->Operate();                        // mixed -> checked
  box->Operate();                        // checked -> unchecked
  // Three operations give three pairs. The SetValue between them adds nothing, and from mixed the
  // box goes to checked, hence the second 11, 21.
  EXPECT_EQ(order, (std::vector<int>{11, 21, 11, 21, 10, 20}));
}

TEST(ControlMessages, PictureSupplyHandsTheImageToTheControl) {
  auto image = moxui::UI_StaticImage::Create();
  EXPECT_FALSE(image->RequestImage()) << "no supply function yet";
  int asked = 0;
  image->SetImageSupplyFunction(boost::make_shared<moxui::PictureFunction>(
      moxui::MessageFunctionAdapter<moxui::UI_PictureSupplyMessage>([&asked](moxui::UI_PictureSupplyMessage* m) {
        ++asked;
        m->SetImage(nullptr);
      })));
  EXPECT_FALSE(image->RequestImage());
  EXPECT_FALSE(image->RequestImage());
  // A null picture counts as no image, and the failure is not remembered: each request asks the
  // supply function again.
  EXPECT_EQ(asked, 2);
}

}  // namespace
