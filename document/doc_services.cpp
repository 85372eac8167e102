/*
 * Holds one unowned application pointer for the whole process, which the setter and the scoped
 * override replace without locking.
 */
#include "document/doc_services.h"

namespace document {
namespace {

ApplicationForDocument* g_application = nullptr;

}  // namespace

ApplicationForDocument& DocumentApplication() {
  static ApplicationForDocument defaults;
  return g_application ? *g_application : defaults;
}

// Passing null brings the built-in default back.
void SetDocumentApplication(ApplicationForDocument* application) { g_application = application; }

ScopedDocumentApplication::ScopedDocumentApplication(ApplicationForDocument* application)
    : previous_(g_application) {
  g_application = application;
}

// Nested scopes must end in reverse order, or an outdated pointer is put back.
ScopedDocumentApplication::~ScopedDocumentApplication() { g_application = previous_; }

}  // namespace document
