// The navigation instruments, system indicators, clocks and lamp gauges: their
// faces, connect lists, and the single lamps.
#include "vc/vc.h"

namespace kvvc {
namespace {

// A face and a connect list.
template <GaugeHeader* G, uint32_t Bitmap, uint32_t Flags = 0x3>
using Face = Instrument<G, Bitmap, Flags>;

// ------------------------------------------------------ navigation

constexpr CellGroup kArkCells[] = {
    named("f011Main1Var"), named("f011Main2Var"), named("f011Main3Var"), named("f011Main4Var"),
    named("f078Main1Var"), named("f078Main2Var"), named("f078Main3Var"), named("f078Main4Var"),
};
// ark2 holds cells of the same names of its own.
constexpr CellGroup kArk2Cells[] = {
    named("f011Main1Var"), named("f011Main2Var"), named("f011Main3Var"), named("f011Main4Var"),
    named("f078Main1Var"), named("f078Main2Var"), named("f078Main3Var"), named("f078Main4Var"),
};
constexpr CellGroup kArkDoubleCells[] = {named("f012Main1Var"), named("f012Main2Var"), named("f012Main3Var"),
                                         named("f012Main4Var"), named("b012MainVar")};
constexpr CellGroup kNppCells[] = {
    named("f007MainVar"),  named("f008MainVar"),  named("f004Main1Var"), named("f004Main2Var"), named("f004Main3Var"),
    named("f004Main4Var"), named("f004Main5Var"), named("f004Main6Var"), named("b004Main1Var"), named("b004Main2Var"),
};
constexpr CellGroup kDriftCells[] = {named("f102Main1Var"), named("f102Main2Var"), named("b102Main1Var"),
                                     named("b102Main2Var")};
constexpr CellGroup kSkeCells[] = {named("f023MainVar"), named("b023MainVar")};
constexpr CellGroup kSarCells[] = {named("f105MainVar"), named("b105MainVar")};

// -------------------------------------------------- system indicators

constexpr CellGroup kTrimElevCells[] = {named("fElevatorTrimVar")};
constexpr CellGroup kTrimRullCells[] = {named("fRudderTrimVar")};
constexpr CellGroup kTrimAilCells[] = {named("fAileronTrimVar")};
constexpr CellGroup kElevatorCells[] = {named("f022MainVar"), named("b022Main1Var"), named("b022Main2Var")};
constexpr CellGroup kFlapsCells[] = {named("f070MainVar")};
constexpr CellGroup kPgsCells[] = {kv::kit::run('f', 104, 104, "Main1", ""), kv::kit::run('f', 104, 104, "Main2", ""),
                                   kv::kit::run('f', 104, 104, "Main3", ""), kv::kit::run('f', 104, 104, "Main4", ""),
                                   kv::kit::run('f', 104, 104, "Main5", ""), kv::kit::run('f', 104, 104, "Main6", ""),
                                   kv::kit::run('f', 104, 104, "Main7", "")};
constexpr CellGroup kClockCells[] = {named("f015Main1Var"), named("f015Main2Var"), named("f015Main3Var"),
                                     named("f015Main4Var"), named("b017SwMainVar")};
constexpr CellGroup kClock2Cells[] = {named("f109Main1Var"), named("f109Main2Var"), named("f109Main3Var"),
                                      named("f109Main4Var")};

}  // namespace

GaugeHeader g_ark = kv::gauge_header("ark", Face<&g_ark, 1205>::root, 341, kNoAreas.data(),
                                     kConnectOn14<CellTable<kArkCells>>);
GaugeHeader g_ark2 = kv::gauge_header("ark2", Face<&g_ark2, 1205>::root, 341, kNoAreas.data(),
                                      kConnectOn14<CellTable<kArk2Cells>>);
GaugeHeader g_ark_double = kv::gauge_header("ark_double", Face<&g_ark_double, 1129>::root, 290, kNoAreas.data(),
                                            kConnectOn14<CellTable<kArkDoubleCells>>);
GaugeHeader g_npp = kv::gauge_header("npp", Face<&g_npp, 1149, 0x7>::root, 400, kNoAreas.data(),
                                     kConnectOn14<CellTable<kNppCells>>);
GaugeHeader g_drif_deg = kv::gauge_header("drif_deg", Face<&g_drif_deg, 1256>::root, 361, kNoAreas.data(),
                                          kConnectOn14<CellTable<kDriftCells>>);
GaugeHeader g_ske_range = kv::gauge_header("ske_range", Face<&g_ske_range, 1121>::root, 364, kNoAreas.data(),
                                           kConnectOn14<CellTable<kSkeCells>>);
GaugeHeader g_sar = kv::gauge_header("sar", Face<&g_sar, 1251>::root, 360, kNoAreas.data(),
                                     kConnectOn14<CellTable<kSarCells>>);
GaugeHeader g_trim_elev = kv::gauge_header("trim_elev", Face<&g_trim_elev, 1221, 0x7>::root, 265, kNoAreas.data(),
                                           kConnectOn14<CellTable<kTrimElevCells>>);
GaugeHeader g_trim_rull = kv::gauge_header("trim_rull", Face<&g_trim_rull, 1225, 0x7>::root, 239, kNoAreas.data(),
                                           kConnectOn14<CellTable<kTrimRullCells>>);
GaugeHeader g_trim_ail = kv::gauge_header("trim_ail", Face<&g_trim_ail, 1300, 0x7>::root, 265, kNoAreas.data(),
                                          kConnectOn14<CellTable<kTrimAilCells>>);
GaugeHeader g_elevator = kv::gauge_header("elevator", Face<&g_elevator, 1096>::root, 332, kNoAreas.data(),
                                          kConnectOn14<CellTable<kElevatorCells>>);
GaugeHeader g_flaps = kv::gauge_header("flaps", Face<&g_flaps, 1102>::root, 332, kNoAreas.data(),
                                       kConnectOn14<CellTable<kFlapsCells>>);
GaugeHeader g_pgs = kv::gauge_header("pgs", Face<&g_pgs, 1233>::root, 382, kNoAreas.data(),
                                     kConnectOn14<CellTable<kPgsCells>>);
GaugeHeader g_clock = kv::gauge_header("clock", Face<&g_clock, 1072>::root, 258, kNoAreas.data(),
                                       kConnectOn14<CellTable<kClockCells>>);
GaugeHeader g_clock2 = kv::gauge_header("clock2", Face<&g_clock2, 1086>::root, 344, kNoAreas.data(),
                                        kConnectOn14<CellTable<kClock2Cells>>);

}  // namespace kvvc
