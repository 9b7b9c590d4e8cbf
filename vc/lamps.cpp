// The lamp gauges: an invisible background that gives the gauge its size and
// one lamp drawn while its cell is not 0; and the three gear light gauges,
// whose icon shows the cell's value as its frame.
#include "vc/vc.h"

namespace kvvc {
namespace {

// Turns each row of a table into a complete gauge at compile time. A row index and the address of
// a gauge's own global go into LampGauge, which builds the row's cell table, its icon and a hidden
// background with the icon as child; lamp_gauge then packs these into the header stored in that
// global. Because rows are reached by position, the table order and the indices in the definitions
// below must agree.
struct LampSpec {
    const char* gauge;
    uint32_t size;
    const char* cell;
    uint32_t bitmap;
    uint32_t frames;  // 1: a lamp; more: a light of that many states
};
// Position identifies a row, and it does not follow the gauge names: "27" is row 9 and "73" is row
// 16. Inserting or moving a row shifts the later gauges onto other rows unless their indices
// change too. Bitmaps may repeat, as 1285 does for "27", "86" and "87".
constexpr LampSpec kLamps[] = {
    {"24", 64, "b024MainVar", 1276, 1},     {"28", 63, "b028MainVar", 1277, 1},
    {"29_1", 25, "b029_1MainVar", 1278, 1}, {"29_2", 25, "b029_2MainVar", 1279, 1},
    {"29_3", 25, "b029_3MainVar", 1280, 1}, {"29_4", 25, "b029_4MainVar", 1281, 1},
    {"30", 30, "b030MainVar", 1282, 1},     {"31", 30, "b031MainVar", 1283, 1},
    {"32", 30, "b032MainVar", 1284, 1},     {"27", 24, "b027MainVar", 1285, 1},
    {"38", 63, "b038MainVar", 1287, 1},     {"39", 23, "b039MainVar", 1286, 1},
    {"74", 25, "b074MainVar", 1289, 1},     {"75", 25, "b075MainVar", 1290, 1},
    {"76", 25, "b076MainVar", 1291, 1},     {"77", 25, "b077MainVar", 1292, 1},
    {"73", 25, "b073MainVar", 1288, 1},     {"82", 61, "b082MainVar", 1293, 1},
    {"83", 61, "b083MainVar", 1294, 1},     {"84", 28, "b084MainVar", 1295, 1},
    {"81", 60, "b081MainVar", 1296, 1},     {"86", 24, "b086MainVar", 1285, 1},
    {"87", 24, "b087MainVar", 1285, 1},     {"GearL", 27, "iGearLightLVar", 1297, 3},
    {"GearR", 27, "iGearLightRVar", 1297, 3}, {"GearN", 27, "iGearLightNVar", 1297, 3},
};

template <GaugeHeader* G, size_t I>
struct LampGauge {
    static constexpr LampSpec kSpec = kLamps[I];
    static constexpr CellGroup kCells[] = {named(kSpec.cell)};
    using Cells = CellTable<kCells>;
    // Chooses both the icon type and the background flags: frames 1 gives Lamps and 0x7, the gear
    // rows' 3 gives StateLights and 0x3.
    static constexpr bool kLamp = kSpec.frames == 1;
    static constexpr CellIconRow kIcon[] = {{Cells::cell(kSpec.cell), {}, kSpec.bitmap, {0, 0}}};
    using Icon = std::conditional_t<kLamp, Lamps<kIcon, G>, StateLights<kIcon, G, kSpec.frames>>;
    // The background stores a pointer into this array, so it needs static storage and not a
    // temporary.
    static constinit inline auto children = element_list<Icon>();
    static constexpr auto kBackground =
        std::tuple{drawn(kv::static_image(kSpec.bitmap, 0, 0, kv::kHidden | (kLamp ? 0x7 : 0x3), G, children.data()))};
    static constexpr ElementHeader** root = Chain<kBackground, G>::list();
};
template <GaugeHeader* G, size_t I>
constexpr GaugeHeader lamp_gauge() {
    using L = LampGauge<G, I>;
    // The same Cells table serves the icon and the connect handler.
    return kv::gauge_header(L::kSpec.gauge, L::root, L::kSpec.size, nullptr, kConnectWhenConnected<typename L::Cells>);
}

}  // namespace

// The global passes its own address to its initializer, which works because that address is a
// constant before the object has a value.
GaugeHeader g_lamp24 = lamp_gauge<&g_lamp24, 0>();
GaugeHeader g_lamp28 = lamp_gauge<&g_lamp28, 1>();
GaugeHeader g_lamp29_1 = lamp_gauge<&g_lamp29_1, 2>();
GaugeHeader g_lamp29_2 = lamp_gauge<&g_lamp29_2, 3>();
GaugeHeader g_lamp29_3 = lamp_gauge<&g_lamp29_3, 4>();
GaugeHeader g_lamp29_4 = lamp_gauge<&g_lamp29_4, 5>();
GaugeHeader g_lamp30 = lamp_gauge<&g_lamp30, 6>();
GaugeHeader g_lamp31 = lamp_gauge<&g_lamp31, 7>();
GaugeHeader g_lamp32 = lamp_gauge<&g_lamp32, 8>();
GaugeHeader g_lamp27 = lamp_gauge<&g_lamp27, 9>();
GaugeHeader g_lamp38 = lamp_gauge<&g_lamp38, 10>();
GaugeHeader g_lamp39 = lamp_gauge<&g_lamp39, 11>();
GaugeHeader g_lamp74 = lamp_gauge<&g_lamp74, 12>();
GaugeHeader g_lamp75 = lamp_gauge<&g_lamp75, 13>();
GaugeHeader g_lamp76 = lamp_gauge<&g_lamp76, 14>();
GaugeHeader g_lamp77 = lamp_gauge<&g_lamp77, 15>();
GaugeHeader g_lamp73 = lamp_gauge<&g_lamp73, 16>();
GaugeHeader g_lamp82 = lamp_gauge<&g_lamp82, 17>();
GaugeHeader g_lamp83 = lamp_gauge<&g_lamp83, 18>();
GaugeHeader g_lamp84 = lamp_gauge<&g_lamp84, 19>();
GaugeHeader g_lamp81 = lamp_gauge<&g_lamp81, 20>();
GaugeHeader g_lamp86 = lamp_gauge<&g_lamp86, 21>();
GaugeHeader g_lamp87 = lamp_gauge<&g_lamp87, 22>();
GaugeHeader g_gear_l = lamp_gauge<&g_gear_l, 23>();
GaugeHeader g_gear_r = lamp_gauge<&g_gear_r, 24>();
GaugeHeader g_gear_n = lamp_gauge<&g_gear_n, 25>();

}  // namespace kvvc
