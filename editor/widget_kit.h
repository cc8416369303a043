// The widget library as the editor uses it. The LED, button, pane and drum families are taken when the
// library has them; the editor's rows of those kinds create nothing until then.
#pragma once

#include "widgets/cpages.h"
#define BONGROVE_HAVE_PAGES 1

#include "widgets/about_view.h"
#define BONGROVE_HAVE_ABOUT 1

#include "widgets/list_control.h"
#define BONGROVE_HAVE_LIST 1

#include "widgets/text_fields.h"
#define BONGROVE_HAVE_TEXT_FIELDS 1

#include "widgets/text_resource.h"
#define BONGROVE_HAVE_TEXT_RESOURCE 1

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

#include "widgets/cknobs.h"
#define BONGROVE_HAVE_KNOBS 1

#include "widgets/cfaders.h"
#define BONGROVE_HAVE_FADERS 1

#include "widgets/cvuai.h"
#define BONGROVE_HAVE_METERS 1

#include "widgets/ctextknob.h"
#define BONGROVE_HAVE_TEXT_KNOB 1

#include "widgets/dropdown.h"
#define BONGROVE_HAVE_DROPDOWN 1
