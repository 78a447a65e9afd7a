// moxloom::UI_Loom: the base of a dialog built from a layout script. A
// derived dialog binds its controls in BindControls; ParseLoomScript builds
// the view, lays it out, binds, and runs the modal loop.
#pragma once
#include <boost/shared_array.hpp>
#include <istream>
#include <string>

#include "inkwell/inkwell.h"
#include "toolkit/dialog_view.h"

namespace moxloom {

using moxui::CountedRef;

class UI_Loom {
 public:
  // The supplier is not owned; it must outlive the dialog.
  UI_Loom(const std::u16string& baseName, moxui::inkwell::SupplierInterface* supplier, moxui::UI_Node* parent);
  UI_Loom(const UI_Loom&) = delete;
  UI_Loom& operator=(const UI_Loom&) = delete;
  virtual ~UI_Loom();

  // Called once the view is built and laid out, before the modal loop.
  virtual void BindControls();
  // Drops the view and every node in it.
  virtual void Destruction();
  // Called after BindControls, before the modal loop.
  virtual void InstallPostClosedHandler();
  // A script of the dialog's own under that name; the base has none (null).
  virtual boost::shared_array<char> GetLayoutStream(const std::u16string& layoutName);

  // Builds the first layout of the script and, unless 'buildOnly', runs the
  // dialog modally and returns once it has closed. A faulty script raises
  // LoomScriptError before anything is bound.
  void ParseLoomScript(std::istream& script, bool buildOnly);

  // The node with that identifier in the view (with 'deep', anywhere below
  // it), or null.
  CountedRef<moxui::UI_Node> GetUINodePtr(const std::string& identifier, bool deep) const;
  CountedRef<moxui::UI_Dialog> GetView() const { return view_; }
  moxui::inkwell::SupplierInterface* GetDrawSupplier() const { return supplier_; }
  const std::u16string& GetBaseName() const { return baseName_; }

 private:
  std::u16string baseName_;
  moxui::inkwell::SupplierInterface* supplier_;
  moxui::UI_Node* parent_;
  CountedRef<moxui::UI_Dialog> view_;
};

// Text measured with the drawing library at the toolkit's text size.
class InkwellTextMetrics : public moxui::TextMetrics {
 public:
  explicit InkwellTextMetrics(moxui::inkwell::SupplierInterface& supplier);
  float Width(const std::string& utf8, bool bold) const override;
  float LineHeight() const override;

 private:
  uint32_t pixel_ = 0;
  moxui::inkwell::SharedPImpl<moxui::inkwell::CanvasInterface> canvas_;
};

}  // namespace moxloom
