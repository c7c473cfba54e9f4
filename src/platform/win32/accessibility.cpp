// Annotations through IAccPropServices on the window's client object, made on first use in the
// thread's COM apartment.
#include "platform/win32/accessibility.h"

#include <initguid.h>
#include <objbase.h>
#include <oleacc.h>

namespace win32 {

namespace {

// The service and the COM apartment it lives in, released in that order.
class SystemAnnotations : public Annotations {
 public:
  SystemAnnotations() {
    const HRESULT joined = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    comJoined_ = joined == S_OK || joined == S_FALSE;
    void* services = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IAccPropServices, &services))) {
      services_ = static_cast<IAccPropServices*>(services);
    }
  }
  ~SystemAnnotations() override {
    if (services_ != nullptr) services_->Release();
    if (comJoined_) CoUninitialize();
  }
  SystemAnnotations(const SystemAnnotations&) = delete;
  SystemAnnotations& operator=(const SystemAnnotations&) = delete;

  void annotate(HWND window, const WindowAnnotation& annotation) override {
    if (services_ == nullptr || window == nullptr) return;
    if (!annotation.name.empty()) {
      services_->SetHwndPropStr(window, OBJID_CLIENT, CHILDID_SELF, PROPID_ACC_NAME,
                                annotation.name.c_str());
    }
    if (annotation.role != 0) setNumber(window, PROPID_ACC_ROLE, annotation.role);
    if (annotation.leftOut) setNumber(window, PROPID_ACC_STATE, STATE_SYSTEM_INVISIBLE);
  }

  void forget(HWND window) override {
    if (services_ == nullptr || window == nullptr) return;
    const MSAAPROPID properties[] = {PROPID_ACC_NAME, PROPID_ACC_ROLE, PROPID_ACC_STATE};
    services_->ClearHwndProps(window, OBJID_CLIENT, CHILDID_SELF, properties, 3);
  }

 private:
  void setNumber(HWND window, const MSAAPROPID& property, long number) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = number;
    services_->SetHwndProp(window, OBJID_CLIENT, CHILDID_SELF, property, value);
  }

  bool comJoined_ = false;
  IAccPropServices* services_ = nullptr;
};

Annotations* replacement = nullptr;

}  // namespace

Annotations& annotations() {
  if (replacement != nullptr) return *replacement;
  static SystemAnnotations system;
  return system;
}

AnnotationsReplaced::AnnotationsReplaced(Annotations& replacement) : previous_(win32::replacement) {
  win32::replacement = &replacement;
}

AnnotationsReplaced::~AnnotationsReplaced() {
  replacement = previous_;
}

}  // namespace win32
