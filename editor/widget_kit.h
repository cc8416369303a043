// The widget library as the editor uses it.
#pragma once

#if __has_include("widgets/cpages.h")
#include "widgets/cpages.h"
#define BONGROVE_HAVE_PAGES 1
#else
#define BONGROVE_HAVE_PAGES 0
#endif

#if __has_include("widgets/about_view.h")
#include "widgets/about_view.h"
#define BONGROVE_HAVE_ABOUT 1
#else
#define BONGROVE_HAVE_ABOUT 0
#endif

#if __has_include("widgets/list_control.h")
#include "widgets/list_control.h"
#define BONGROVE_HAVE_LIST 1
#else
#define BONGROVE_HAVE_LIST 0
#endif

#if __has_include("widgets/text_fields.h")
#include "widgets/text_fields.h"
#define BONGROVE_HAVE_TEXT_FIELDS 1
#else
#define BONGROVE_HAVE_TEXT_FIELDS 0
#endif

#if __has_include("widgets/text_resource.h")
#include "widgets/text_resource.h"
#define BONGROVE_HAVE_TEXT_RESOURCE 1
#else
#define BONGROVE_HAVE_TEXT_RESOURCE 0
#endif

#if __has_include("widgets/cled.h") && __has_include("widgets/cmouseoverbutton.h")
#include "widgets/cled.h"
#include "widgets/cmouseoverbutton.h"
#define BONGROVE_HAVE_LEDS 1
#else
#define BONGROVE_HAVE_LEDS 0
#endif

#if __has_include("widgets/cpane.h")
#include "widgets/cpane.h"
#define BONGROVE_HAVE_PANES 1
#else
#define BONGROVE_HAVE_PANES 0
#endif

#if __has_include("widgets/cdrumbutton.h")
#include "widgets/cdrumbutton.h"
#define BONGROVE_HAVE_DRUM 1
#else
#define BONGROVE_HAVE_DRUM 0
#endif

#if __has_include("widgets/cknobs.h")
#include "widgets/cknobs.h"
#define BONGROVE_HAVE_KNOBS 1
#else
#define BONGROVE_HAVE_KNOBS 0
#endif

#if __has_include("widgets/cfaders.h")
#include "widgets/cfaders.h"
#define BONGROVE_HAVE_FADERS 1
#else
#define BONGROVE_HAVE_FADERS 0
#endif

#if __has_include("widgets/cvuai.h")
#include "widgets/cvuai.h"
#define BONGROVE_HAVE_METERS 1
#else
#define BONGROVE_HAVE_METERS 0
#endif

#if __has_include("widgets/ctextknob.h")
#include "widgets/ctextknob.h"
#define BONGROVE_HAVE_TEXT_KNOB 1
#else
#define BONGROVE_HAVE_TEXT_KNOB 0
#endif

#if __has_include("widgets/dropdown.h")
#include "widgets/dropdown.h"
#define BONGROVE_HAVE_DROPDOWN 1
#else
#define BONGROVE_HAVE_DROPDOWN 0
#endif
