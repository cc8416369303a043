// The editor's two graphic views as this build has them: the equaliser view always, the envelope
// view once its class is in the editor library.
#pragma once

#include "editor/param_eq_view.h"

#if __has_include("editor/adshr_view.h")
#include "editor/adshr_view.h"
#define BONGROVE_HAVE_ENVELOPE_VIEW 1
#else
#define BONGROVE_HAVE_ENVELOPE_VIEW 0
#endif
