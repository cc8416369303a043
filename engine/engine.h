#pragma once

// The engine: signal processing that knows nothing of a host or a GUI. It includes only engine/.
// Every class has a header of its own, named after it without the C:
//
//   envelopes       CADSHR adshr.h, CMetaAdshr meta_adshr.h,
//                   CEnvelopeCoefficients envelope_coefficients.h
//   filters         IFilter ifilter.h, COnePoleFilter one_pole_filter.h, CButterFilter butter_filter.h,
//                   CBiquad biquad.h, CParamEq param_eq.h, CParamScale param_scale.h
//   filter sections CPreciseSection precise_section.h, CFloatSectionRun float_section_run.h
//   filter row      CFilterRow filter_row.h, CFilterRowState filter_row_state.h,
//                   CNoSideWork no_side_work.h
//   glides          CGlideSection glide_section.h, CDampingGlide damping_glide.h,
//                   CDistortionGlide distortion_glide.h, CLinearGlide and CGainGlide value_glide.h
//   peak follower   CPeakFollowerRun peak_follower_run.h
//   reverb          CReverb reverb.h, CRevProcessLine rev_process_line.h, CApCore ap_core.h
//   reverb elements IApCore iap_core.h (with the element kind codes), CDelay delay.h,
//                   CMultiTapDelay multi_tap_delay.h, CAllpass allpass.h, CRevFactor rev_factor.h,
//                   CRevIn rev_in.h, COutputCollector output_collector.h
//   replay          CReplayPool replay_pool.h, CReplaySlot replay_slot.h
//   voices          CVoicePool voice_pool.h, IVoice ivoice.h, VoiceNote voice_note.h
//   players         CSamplePlayer sample_player.h, IPlayerModulator iplayer_modulator.h, CModDelay mod_delay.h
//   storage         CBuffer buffer.h, CChannelBuffer channel_buffer.h
//
// Free functions and tables, in files named for what they hold:
//   denormal.h (flushDenormal), nyquist_limit.h (limitToNyquist), float_section.h (stepSection),
//   filter_row_kernels.h (runFilterRow), kernel_isa.h (KernelLevel), mix_kernels.h (the mixing loops),
//   pi.h (kPi, kTwoPi and their floats), reverb_kernels.h (the reverb's block loops, readRing, writeRing).

#include "engine/adshr.h"
#include "engine/allpass.h"
#include "engine/ap_core.h"
#include "engine/biquad.h"
#include "engine/buffer.h"
#include "engine/envelope_coefficients.h"
#include "engine/butter_filter.h"
#include "engine/channel_buffer.h"
#include "engine/damping_glide.h"
#include "engine/delay.h"
#include "engine/distortion_glide.h"
#include "engine/denormal.h"
#include "engine/filter_row.h"
#include "engine/filter_row_kernels.h"
#include "engine/filter_row_state.h"
#include "engine/float_section.h"
#include "engine/float_section_run.h"
#include "engine/glide_section.h"
#include "engine/iap_core.h"
#include "engine/ifilter.h"
#include "engine/iplayer_modulator.h"
#include "engine/ivoice.h"
#include "engine/kernel_isa.h"
#include "engine/meta_adshr.h"
#include "engine/mix_kernels.h"
#include "engine/mod_delay.h"
#include "engine/multi_tap_delay.h"
#include "engine/no_side_work.h"
#include "engine/nyquist_limit.h"
#include "engine/one_pole_filter.h"
#include "engine/output_collector.h"
#include "engine/param_eq.h"
#include "engine/param_scale.h"
#include "engine/peak_follower_run.h"
#include "engine/pi.h"
#include "engine/precise_section.h"
#include "engine/replay_pool.h"
#include "engine/replay_slot.h"
#include "engine/rev_factor.h"
#include "engine/rev_in.h"
#include "engine/rev_process_line.h"
#include "engine/reverb.h"
#include "engine/reverb_kernels.h"
#include "engine/sample_player.h"
#include "engine/value_glide.h"
#include "engine/voice_note.h"
#include "engine/voice_pool.h"
