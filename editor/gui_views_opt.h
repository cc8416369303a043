// The editor's two graphic views.
#pragma once

#include "editor/adshr_view.h"
#include "editor/param_eq_view.h"
