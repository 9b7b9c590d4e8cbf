// korvan_vc's gauge table: twenty-four instruments, then the lamp gauges.
#include "vc/vc.h"

using namespace kvvc;

// Gathers the addresses of the gauge headers defined in the instrument and lamp files into one
// module table, so a newly defined gauge also needs an entry in this list to be part of it.
KV_MODULE(&g_agd, &g_agd_double, &g_airspeed, &g_alt, &g_ark, &g_ark2, &g_ark_double, &g_clock, &g_clock2,
          &g_cockpit_alt, &g_drif_deg, &g_elevator, &g_flaps, &g_npp, &g_ny, &g_pgs, &g_ralt, &g_sar, &g_ske_range,
          &g_trim_elev, &g_trim_rull, &g_trim_ail, &g_true_knots, &g_vsi,
          &g_lamp24, &g_lamp28, &g_lamp29_1, &g_lamp29_2, &g_lamp29_3, &g_lamp29_4, &g_lamp30, &g_lamp31, &g_lamp32,
          &g_lamp27, &g_lamp38, &g_lamp39, &g_lamp74, &g_lamp75, &g_lamp76, &g_lamp77, &g_lamp73, &g_lamp82,
          &g_lamp83, &g_lamp84, &g_lamp81, &g_lamp86, &g_lamp87, &g_gear_l, &g_gear_r, &g_gear_n)
