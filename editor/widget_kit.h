// The widget library as the editor uses it.
#pragma once

#include "widgets/about_view.h"
#include "widgets/cdrumbutton.h"
#include "widgets/cfaders.h"
#include "widgets/cknobs.h"
#include "widgets/cled.h"
#include "widgets/cmouseoverbutton.h"
#include "widgets/cpages.h"
#include "widgets/cpane.h"
#include "widgets/ctextknob.h"
#include "widgets/cvuai.h"
#include "widgets/dropdown.h"
#include "widgets/list_control.h"
#include "widgets/text_fields.h"
#include "widgets/text_resource.h"
