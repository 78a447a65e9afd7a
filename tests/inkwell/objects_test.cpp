// Counted objects: handles, owners of image memory, colour objects.
#include <gtest/gtest.h>

#include <memory>

#include "core/ref_counted.h"
#include "inkwell/colour.h"
#include "inkwell/inkwell.h"

namespace inkwell_test {
namespace {

using moxcore::utility::RefCountedObject;
using moxui::inkwell::ColorRGBA;

// The object must not be null, and the reference form of dynamic_cast throws std::bad_cast when it
// is not a RefCountedObject, so a wrong type fails the test instead of giving a made-up count.
int32_t CountOf(const moxcore::utility::RefCountedInterface* object) {
  return dynamic_cast<const RefCountedObject&>(*object).RefCount();
}

// Records its own deletion.
class CountingOwner : public RefCountedObject {
 public:
  // Only a reference to the flag is kept, so the flag must outlive the object: each test declares
  // it before creating one.
  explicit CountingOwner(bool& deleted) : deleted_(deleted) {}

 private:
  // A private destructor keeps these objects off the stack and away from a plain delete; dropping
  // the last reference is what ends them.
  ~CountingOwner() override { deleted_ = true; }
  bool& deleted_;
};

class CountingRGBA : public moxui::inkwell::UnManagedRGBA {
 public:
  CountingRGBA(const ColorRGBA& colour, bool& deleted) : UnManagedRGBA(colour), deleted_(deleted) {}

 private:
  ~CountingRGBA() override { deleted_ = true; }
  bool& deleted_;
};

TEST(ObjectsTest, HandlesShareAndDropTheirReference) {
  std::unique_ptr<moxui::inkwell::SupplierInterface> supplier(moxui::inkwell::NewOSSupplier());
  moxui::inkwell::PathP path(*supplier);
  ASSERT_TRUE(path);
  EXPECT_EQ(CountOf(path.get()), 1) << "a new object carries one reference, the caller's";
  {
    // The inner block makes the copy's destructor run before the count is read again below.
    moxui::inkwell::SharedPImpl<moxui::inkwell::PathInterface> copy(path);
    EXPECT_EQ(CountOf(path.get()), 2);
    copy = path;
    EXPECT_EQ(CountOf(path.get()), 2) << "reassigning the same object keeps one reference";
  }
  EXPECT_EQ(CountOf(path.get()), 1);

  moxui::inkwell::PenP pen(*supplier, {1, 0, 0, 1}, 2.5f);
  EXPECT_EQ(pen->Width(), 2.5f);
  EXPECT_EQ(pen->Colour().red, 1);
  moxui::inkwell::BrushP brush(*supplier, {0, 0.5f, 0, 1});
  EXPECT_EQ(brush->Colour().green, 0.5f);
  EXPECT_EQ(CountOf(pen.get()), 1);
  EXPECT_EQ(CountOf(brush.get()), 1);

  moxui::inkwell::BufferImageP empty;
  EXPECT_FALSE(empty);
}

TEST(ObjectsTest, ImageKeepsItsOwnerAliveAndReleasesIt) {
  std::unique_ptr<moxui::inkwell::SupplierInterface> supplier(moxui::inkwell::NewOSSupplier());
  bool ownerDeleted = false;
  // The count starts at 1 for this pointer and the image adds its own, hence the 2 below.
  auto* owner = new CountingOwner(ownerDeleted);
  uint8_t pixels[16] = {};
  moxui::inkwell::ImageP image(supplier->NewBufferImage(2, 2, 8, 7, pixels, owner));
  ASSERT_TRUE(image);
  EXPECT_EQ(owner->RefCount(), 2);
  // After this the image holds the one remaining reference, so the raw pointer must not be used
  // once the image is reset.
  owner->Release();
  EXPECT_FALSE(ownerDeleted) << "the image still holds the owner";
  image.reset();
  EXPECT_TRUE(ownerDeleted);

  moxui::inkwell::ImageP unowned(supplier->NewBufferImage(2, 2, 8, 7, pixels, nullptr));
  EXPECT_EQ(CountOf(unowned.get()), 1);
}

TEST(ObjectsTest, UnManagedRGBAConvertsToItsOwnValue) {
  // The results are compared exactly, so Convert has to hand the floats back unchanged, even
  // values such as 0.1f that have no exact binary form.
  const ColorRGBA colours[] = {
      {0, 0, 0, 1}, {1, 1, 1, 1}, {240 * 257 / 65535.0f, 0.25f, 0.75f, 1}, {0.1f, 0.2f, 0.3f, 0.4f}};
  for (const ColorRGBA& c : colours) {
    bool deleted = false;
    // Adopt takes over the reference that new carries and adds none; otherwise one copy would make
    // the count 3, not 2.
    moxcore::utility::CountedRef<moxui::inkwell::AbstractColor> colour =
        moxcore::utility::CountedRef<moxui::inkwell::AbstractColor>::Adopt(new CountingRGBA(c, deleted));
    EXPECT_FALSE(colour->IsManaged());
    const ColorRGBA back = colour->Convert(moxui::inkwell::ColorDestinationProfile{});
    EXPECT_EQ(back.red, c.red);
    EXPECT_EQ(back.green, c.green);
    EXPECT_EQ(back.blue, c.blue);
    EXPECT_EQ(back.alpha, c.alpha);
    auto shared = colour;
    EXPECT_EQ(colour->RefCount(), 2);
    colour.reset();
    EXPECT_FALSE(deleted);
    shared.reset();
    EXPECT_TRUE(deleted);
  }
}

}  // namespace
}  // namespace inkwell_test
