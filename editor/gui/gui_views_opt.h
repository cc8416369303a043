// The editor's two graphic views.
#pragma once

#include "editor/views/adshr_view.h"
#include "editor/views/param_eq_view.h"
