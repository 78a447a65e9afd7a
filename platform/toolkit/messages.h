// moxui messages: what a control sends to the functions bound to it, and the
// adapter that turns the generic message into the one a handler expects.
#pragma once
#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include "core/throw_error.h"
#include "inkwell/inkwell.h"
#include "toolkit/ui_node.h"

namespace moxui {

// A message from a node; handlers receive it through its generic type.
template <class Sender>
class MessageT {
 public:
  using SenderType = Sender;
  explicit MessageT(Sender* sender) : sender_(sender) {}
  virtual ~MessageT() = default;
  Sender* GetSender() const { return sender_; }

 private:
  Sender* sender_;
};

// The user operated a button, swatch or check box.
class UI_ControlChangedMessage : public MessageT<UI_Node> {
 public:
  using MessageT::MessageT;
};

// A picture control asks for the image to show.
class UI_PictureSupplyMessage : public MessageT<UI_Node const> {
 public:
  using MessageT::MessageT;
  // Null allowed: the control then shows no picture. Keeps a reference.
  void SetImage(inkwell::ImageInterface* image) {
    if (image != nullptr) image->AddRef();
    image_.reset(image);
  }
  const inkwell::ImageP& GetImage() const { return image_; }

 private:
  inkwell::ImageP image_;
};

using ChangeFunction = boost::function<void(MessageT<UI_Node>*)>;
using ChangeFunctionPtr = boost::shared_ptr<ChangeFunction>;
using PictureFunction = boost::function<void(MessageT<UI_Node const>*)>;
using PictureFunctionPtr = boost::shared_ptr<PictureFunction>;

// Where the adapter's error comes from: the toolkit's type conversions.
constexpr const char* kInvalidTypeConversionKey =
    "$$$/moxcore/utility/Error/InvalidTypeConversion=Invalid type conversion.";
constexpr int32_t kConversionErrorLevel = 1;
constexpr int32_t kConversionErrorArea = 105;
constexpr int32_t kConversionErrorCode = 21;

[[noreturn]] inline void ThrowInvalidTypeConversion() {
  const moxcore::config::ReplacementValue none;
  moxcore::config::ThrowError(kConversionErrorLevel, kInvalidTypeConversionKey, kConversionErrorArea,
                              kConversionErrorCode, true, none, none, none, none);
}

// Calls a handler of one message type with a generic message after checking
// its dynamic type; another type raises the invalid-conversion error.
template <class Specific>
class MessageFunctionAdapter {
 public:
  using Generic = MessageT<typename Specific::SenderType>;
  explicit MessageFunctionAdapter(boost::function<void(Specific*)> target) : target_(std::move(target)) {}
  void operator()(Generic* message) const {
    auto* specific = dynamic_cast<Specific*>(message);
    if (specific == nullptr) ThrowInvalidTypeConversion();
    target_(specific);
  }

 private:
  boost::function<void(Specific*)> target_;
};

}  // namespace moxui
