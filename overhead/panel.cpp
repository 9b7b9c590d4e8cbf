// korvan_panel: the overhead and auxiliary systems panels.
#include "overhead/panel.h"

KV_MODULE(&kvpanel::g_oh_dn, &kvpanel::g_oh_up)
