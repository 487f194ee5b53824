// Text dump of the network description.
#include "engine/table_io/read/network_dump.h"
#include "platform/bytes/NumberText.h"

namespace netcalc {
namespace {

// Numbers are dumped in general format with six significant digits, so two values that differ only
// beyond that print alike.
constexpr int kSignificantDigits = 6;

std::string number(float value)
{
    return tevra::formatNumber(value, tevra::NumberFormat::General, kSignificantDigits);
}

class Lines {
public:
    // Each item is written after a space, so every data line starts with a space while headings do
    // not.
    Lines& operator<<(const std::string& item)
    {
        text_ += ' ';
        text_ += item;
        return *this;
    }
    Lines& operator<<(float value) { return *this << number(value); }
    Lines& operator<<(int value) { return *this << std::to_string(value); }
    Lines& operator<<(int16_t value) { return *this << std::to_string(value); }
    // A char prints as its letter, not as its numeric code.
    Lines& operator<<(char letter) { return *this << std::string(1, letter); }
    // A heading is a line of its own, ended at once; items that follow begin the next line.
    void heading(const std::string& title) { text_ += title + "\n"; }
    void end() { text_ += '\n'; }
    // The text is moved out, so this is called once, after the last line.
    std::string take() { return std::move(text_); }

private:
    std::string text_;
};

void dumpObjects(Lines& out, const NetworkDescription& d)
{
    const RunningNumbers& n = d.numbers;
    out.heading("numbers");
    out << "node" << n.nextNode << "branch" << n.nextBranch << "pump" << n.nextPump << "regulator" << n.nextRegulator
        << "object" << n.nextObject;
    out.end();
    out.heading("objects");
    // `nextObject` is the number the next object would take, so objects 1 to `nextObject` - 1 are
    // listed; object m's name and level are entry m - 1.
    for (int m = 1; m < n.nextObject; ++m) {
        out << m << d.romc[static_cast<size_t>(m - 1)] << d.levels[static_cast<size_t>(m - 1)];
        out.end();
    }
}

void dumpBranches(Lines& out, const NetworkDescription& d, int regularRoom, int consumerBranches)
{
    const BranchRows& b = d.branches;
    // The columns S, X and d are `C1`, `C2` and `C3`.
    out.heading("branches: begin end S X d element pump regulator closed");
    for (int k = 1; k <= d.numbers.nextBranch; ++k) {
        const auto r = static_cast<size_t>(k - 1);
        out << k << b.begin[r] << b.end[r] << b.C1[r] << b.C2[r] << b.C3[r] << b.element[r] << b.pumpRow[r]
            << b.regulatorRow[r] << b.closed[r];
        out.end();
    }
    out.heading("consumer branches: begin end");
    for (int c = 1; c <= consumerBranches; ++c) {
        // Consumer branches lie behind the room of the regular ones: with `regularRoom` 100,
        // consumer branch 1 is entry 100.
        const auto r = static_cast<size_t>(regularRoom + c - 1);
        out << c << b.begin[r] << b.end[r];
        out.end();
    }
}

void dumpRows(Lines& out, const NetworkDescription& d)
{
    const PumpRows& p = d.pumps;
    out.heading("pumps: begin end S H0 G1 G2 KAVIT W_PRESS working");
    // As with objects, rows 1 to `nextPump` - 1 are the rows made; regulators below use
    // `nextRegulator` the same way.
    for (int k = 1; k < d.numbers.nextPump; ++k) {
        const auto r = static_cast<size_t>(k - 1);
        out << k << p.begin[r] << p.end[r] << p.S[r] << p.H0[r] << p.G1[r] << p.G2[r] << p.KAVIT[r] << p.W_PRESS[r]
            << p.workingPumps[r];
        out.end();
    }
    const RegulatorRows& g = d.regulators;
    out.heading("regulators: begin end head min max zone maxdrop type");
    for (int k = 1; k < d.numbers.nextRegulator; ++k) {
        const auto r = static_cast<size_t>(k - 1);
        out << k << g.begin[r] << g.end[r] << g.setHead[r] << g.PR_MIN[r] << g.PR_MAX[r] << g.ZONA[r] << g.MAX_PR[r]
            << g.typeLetter[r];
        out.end();
    }
}

// Slots count from 1; slot s prints the names at entries 2s - 2 and 2s - 1 and the row at entry s
// - 1.
void dumpSlots(Lines& out, const std::string& title, SideSlots slots)
{
    out.heading(title + " slots: object side row");
    for (size_t s = 1; s <= slots.count(); ++s) {
        out << static_cast<int>(s) << slots.objectName(s) << slots.sideName(s) << slots.row(s);
        out.end();
    }
}

// Sources are numbered from 1 in the order of `ist`.
void dumpSources(Lines& out, std::span<const SourceRecord> ist, const ReadingResults& r)
{
    out.heading("sources: name kind letter head supply make-up");
    for (size_t i = 0; i < ist.size(); ++i) {
        const SourceRecord& s = ist[i];
        out << static_cast<int>(i + 1) << s.name << s.kind << s.letter << s.head << s.supplyTemperature
            << s.makeUpTemperature;
        out.end();
    }
    // The reading results go on one line, in the order of the heading.
    out.heading("reading: main additional heating chart IG_POD IG_OBR KT_POD KT_OBR IG_N return");
    out << r.mainSources << r.additionalSources << r.heatingFlag << r.chartDesignSupply << r.chartDesignReturn
        << r.chartLastSupply << r.chartLastReturn << r.chartDesignOutdoor << r.chartReturnAtOutdoor;
    out.end();
    out.heading("counts: central-points open-systems hot-water-heaters heating-heaters consumer-branches");
    out << r.centralHeatingPoints << r.openHotWaterSystems << r.hotWaterHeaters << r.heatingHeaters
        << r.consumerBranches;
    out.end();
}

// The geometry is added to the caller's current line without ending it, so the caller writes any
// separator and the line end.
void dumpGeometry(Lines& out, const HeaterGeometry& g)
{
    out << g.shellDiameter << g.tubeOuterDiameter << g.tubeInnerDiameter << g.tubes << g.sectionSurface
        << g.heatTransferFactor << g.groups << g.sections << g.lossFactor;
}

// Each consumer gets one row in `pab` and `infgvs`, but `infot` has only the `potCount` rows of
// the pot consumers.
void dumpConsumers(Lines& out, const ConsumerArrays& c, size_t potCount, size_t consumerCount)
{
    out.heading("consumers: name type letter Qot Got Qgvs Ggvs Qv Gv SR_POD SR_OBR t1 t2 resistance ctp");
    for (size_t k = 0; k < consumerCount; ++k) {
        const ConsumerRecord& p = c.pab[k];
        out << static_cast<int>(k + 1) << p.name << p.type << p.switchLetter << p.heatingLoad << p.heatingFlow
            << p.meanHotWaterLoad << p.hotWaterFlow << p.ventilationLoad << p.ventilationFlow;
        // The chart temperatures go on the consumer's line, after the ventilation flow and before
        // the resistance.
        for (float t : p.chartTemperatures)
            out << t;
        out << p.resistance << p.ctpListIndex;
        out.end();
    }
    out.heading("heating: code mixing KT_T_P_AR T_VN KOEF_PR_G podot");
    for (size_t k = 0; k < potCount; ++k) {
        const HeatingRecord& h = c.infot[k];
        out << static_cast<int>(k + 1) << h.schemeCode << h.mixingCoefficient << h.radiatorSupplyTemperature
            << h.indoorTemperature << h.heatingCorrection << h.podotIndex;
        out.end();
    }
    out.heading("hot water: code circulation gvso podgvs");
    for (size_t k = 0; k < consumerCount; ++k) {
        const HotWaterRecord& h = c.infgvs[k];
        out << static_cast<int>(k + 1) << h.schemeCode << h.circulationFlow << h.gvsoIndex << h.podgvsIndex;
        out.end();
    }
}

// The counts in `ReadingResults`, not the sizes of the arrays, bound these lists.
void dumpHeaters(Lines& out, const ConsumerArrays& c, const ReadingResults& r)
{
    out.heading(
        "heating heaters: flow temperature / shell tube-out tube-in tubes surface transfer groups sections scale");
    for (int k = 1; k <= r.heatingHeaters; ++k) {
        const HeatingHeaterRecord& h = c.podot[static_cast<size_t>(k - 1)];
        // "/" separates the circuit's flow and temperature from the heater geometry.
        out << k << h.circuitFlow << h.circuitSupplyTemperature << "/";
        dumpGeometry(out, h.geometry);
        out.end();
    }
    out.heading("hot-water heaters: slot A / slot B");
    for (int k = 1; k <= r.hotWaterHeaters; ++k) {
        const HotWaterHeaterRecord& h = c.podgvs[static_cast<size_t>(k - 1)];
        out << k;
        dumpGeometry(out, h.slotA);
        out << "/";
        dumpGeometry(out, h.slotB);
        out.end();
    }
    out.heading("open systems: intake share");
    for (int k = 1; k <= r.openHotWaterSystems; ++k) {
        const OpenHotWaterRecord& o = c.gvso[static_cast<size_t>(k - 1)];
        out << k << o.intake << o.supplyShare;
        out.end();
    }
}

} // namespace

std::string dumpNetwork(const NetworkDumpInput& input)
{
    Lines out;
    const NetworkDescription& d = input.network;
    dumpObjects(out, d);
    dumpBranches(out, d, input.consumers.regularRoom, input.results.consumerBranches);
    dumpRows(out, d);
    dumpSlots(out, "booster", d.boosterSlots);
    dumpSlots(out, "regulator", d.regulatorSlots);
    out.heading("regulator links");
    // All regulator links go on one line, in slot order.
    for (int16_t link : d.regulatorLinks)
        out << link;
    out.end();
    dumpSources(out, input.ist, input.results);
    // The consumer count is the size of `pab`; the pot count comes from the input.
    dumpConsumers(out, input.consumers, input.potCount, input.consumers.pab.size());
    dumpHeaters(out, input.consumers, input.results);
    return out.take();
}

} // namespace netcalc
