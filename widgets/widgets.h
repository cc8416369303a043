// The widget library on the GUI kit: every class of widgets/ in one include.
//
// Each class CFoo lives in widgets/cfoo.h, and in widgets/cfoo.cpp where it has code of its own (the
// class name in lower case). One family shares a header named after it:
//   cbmpfont.h    CBmpFont, the bitmap font, and CCharPos, its glyph table
// Helpers that are no classes: checked_trunc.h (checkedTrunc), file_utils.h (paths and plain files),
// index_step.h (kIndexStep, kIndexScale: entry i as the value i / 128), text_copy.h (copyOfText),
// utf8_cut.h (utf8CutLength, utf8CopyCut).
//
// Class                header                 what it is
// CAboutView           caboutview.h           the about box: a bitmap, text lines and link areas
// CActInact            cactinact.h            the interface of a widget with an active and an inactive look
// CAnimKnobT           canimknobt.h           a film-strip knob on a scale of steps that passes values on
// CAnimKnobZem         canimknobzem.h         a film-strip knob with hover strip, overlays and a hit circle
// CBitArray            cbitarray.h            an array of bits
// CBitMatrix           cbitmatrix.h           a two-dimensional bit mask and its file format
// CBmpFont, CCharPos   cbmpfont.h             a bitmap font and its glyph table
// CCButtonMO           ccbuttonmo.h           a button or button group with a mouse-over look
// CCPulseView          ccpulseview.h          a film-strip view of a pulse that fades
// CDotWalk             cdotwalk.h             a busy indicator
// CDropdownButton      cdropdownbutton.h      a push button that opens a selector's popup
// CDropdownLst         cdropdownlst.h         a drop-down selector on a popup list
// CDropdownLstAI       cdropdownlstai.h       a drop-down selector with an active and an inactive colour
// CDrumButton          cdrumbutton.h          a pad-like button with a bit-mask hit area
// CGraphDisplay        cgraphdisplay.h        a view that draws curves through an offscreen context
// CInvisibleButton     cinvisiblebutton.h     a control that draws nothing
// CLabel               clabel.h               a static label
// CLed                 cled.h                 a lamp, switch, push button or LED group
// CLineDisplay         clinedisplay.h         a polyline on a CGraphDisplay
// CLst                 clst.h                 a list of text entries, alone or as a selector's popup
// CMouseOverButton     cmouseoverbutton.h     a single LED that shows a hover frame
// CPane                cpane.h                a bitmap area that reports presses or a drag out
// CParamList           cparamlist.h           a plain list of numbered names
// CRadio2              cradio2.h              an LED group that reports plain numbers
// CSimpleKnob          csimpleknob.h          a knob with a needle drawn from vectors
// CTextEd1             ctexted1.h             a text field that can keep its old text
// CTextEdAI            ctextedai.h            a text field with an active and an inactive look
// CTextResource        ctextresource.h        a resource file of the bundle read into memory
// CTowerFader          ctowerfader.h          a vertical fader with a two-colour track
// CUpDown              cupdown.h              a stepper with two click zones
// CVerticalAnimSlider  cverticalanimslider.h  a vertical slider drawn from a film strip
// CViewContAbout       cviewcontabout.h       a page that takes itself away on a click
// CViewContainer1      cviewcontainer1.h      a page container of the editor
// CVuAI                cvuai.h                the LED-bar level meter
// CZemTextEd           czemtexted.h           a text field whose value stays apart from its text
// CZemTextKnob         czemtextknob.h         a knob that shows its value as text
// CZoomView            czoomview.h            a horizontal zoom bar
// CZoomer              czoomer.h              zoom and scroll of a wide content
// IDirectCall          idirectcall.h          passes a value on to a second control
#pragma once

#include "widgets/caboutview.h"
#include "widgets/cactinact.h"
#include "widgets/canimknobt.h"
#include "widgets/canimknobzem.h"
#include "widgets/cbitarray.h"
#include "widgets/cbitmatrix.h"
#include "widgets/cbmpfont.h"
#include "widgets/ccbuttonmo.h"
#include "widgets/ccpulseview.h"
#include "widgets/cdotwalk.h"
#include "widgets/cdropdownbutton.h"
#include "widgets/cdropdownlst.h"
#include "widgets/cdropdownlstai.h"
#include "widgets/cdrumbutton.h"
#include "widgets/cgraphdisplay.h"
#include "widgets/cinvisiblebutton.h"
#include "widgets/clabel.h"
#include "widgets/cled.h"
#include "widgets/clinedisplay.h"
#include "widgets/clst.h"
#include "widgets/cmouseoverbutton.h"
#include "widgets/cpane.h"
#include "widgets/cparamlist.h"
#include "widgets/cradio2.h"
#include "widgets/csimpleknob.h"
#include "widgets/ctexted1.h"
#include "widgets/ctextedai.h"
#include "widgets/ctextresource.h"
#include "widgets/ctowerfader.h"
#include "widgets/cupdown.h"
#include "widgets/cverticalanimslider.h"
#include "widgets/cviewcontabout.h"
#include "widgets/cviewcontainer1.h"
#include "widgets/cvuai.h"
#include "widgets/czemtexted.h"
#include "widgets/czemtextknob.h"
#include "widgets/czoomer.h"
#include "widgets/czoomview.h"
#include "widgets/idirectcall.h"
