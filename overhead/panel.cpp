// korvan_panel: the overhead and auxiliary systems panels.
#include "overhead/panel.h"

KV_MODULE(&kvpanel::g_aux_right, &kvpanel::g_flaps, &kvpanel::g_rud, &kvpanel::g_ap, &kvpanel::g_oh_dn,
          &kvpanel::g_oh_up)
