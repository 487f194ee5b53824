// rash_ab, AB_ZABOR and rash_obp.
#include "engine/calc/consumers/consumer_flows.h"

#include "engine/calc/consumers/air_heater.h"
#include "engine/calc/consumers/hot_water_flow.h"
#include "engine/tables/dbf_field_access.h"
#include "engine/tables/engine_messages.h"

#include <algorithm>

namespace netcalc {
namespace {

// Scales a flow times a temperature down to a heat term of `NODE_HEAT`, as in the ventilation
// cooling term below.
constexpr float kFlowToLoad = 0.001f;
// Turns heat per unit flow into a temperature drop: a heat of 0.5 over a flow of 10 gives 0.05 ×
// 1000 = 50 degrees.
constexpr float kLoadToFlow = 1000.0f;

// A prefix match on the type code, so any type beginning with the given code counts.
bool isType(const ConsumerRecord& consumer, std::string_view type)
{
    return beginsWith(consumer.type, type);
}

// The `ctp_list` entry of a central heating point that serves consumers.
bool servesConsumers(const ConsumerRecord& consumer, std::span<const CentralPointRecord> ctp_list)
{
    // ctpListIndex is 1-based, so 0 or less means no entry; servedCount is written on pass 0 in
    // computeConsumerFlows, before this consumer's ventilation and hot water are handled.
    return consumer.ctpListIndex >= 1 && ctp_list[static_cast<size_t>(consumer.ctpListIndex - 1)].servedCount != 0;
}

// Nodes are numbered from 1, so node n lives at index n - 1; there is no range check.
float& nodeValue(std::span<float> values, int node)
{
    return values[static_cast<size_t>(node - 1)];
}

// The closed-system draw: from the supply node to the return node, with its heat.
void closedDraw(const ConsumerFlowArrays& a, int s, float G, float Q)
{
    // The supply node loses G and the return node s + 1 gains it, so the pair's net flow is
    // unchanged; Q goes only into the return node's heat.
    nodeValue(a.NODE_Q, s) -= G;
    nodeValue(a.NODE_Q, s + 1) += G;
    nodeValue(a.NODE_HEAT, s + 1) += Q;
}

void ventilation(const ConsumerFlowSettings& set, const ConsumerFlowArrays& a, int k, int s,
                 ConsumerFlowFindings& findings)
{
    // The consumer's record and its G_VEN slot are changed in place, so the new flow and
    // effectiveness carry into the heating flow set in computeConsumerFlows and into later passes.
    ConsumerRecord& consumer = a.pab[static_cast<size_t>(k - 1)];
    float& G_VEN = a.G_VEN[static_cast<size_t>(k - 1)];
    // A central point serving other consumers gets no ventilation flow or factor here.
    if (servesConsumers(consumer, a.ctp_list)) {
        G_VEN = 0;
        consumer.ventilationFactor = 0;
        return;
    }
    AirHeaterResult heater;
    const AirHeaterCall call{set.pass, set.T_NV, set.R_T_NV, consumer.ventilationLoad};
    const int status = AB_CTP(call, consumer, a.tec[static_cast<size_t>(k - 1)], a.infgvs[static_cast<size_t>(k - 1)],
                              a.infot[static_cast<size_t>(k - 1)], heater);
    // Status 1 is only listed; being non-zero it then reaches the early return below, keeping the
    // old flow.
    if (status == 1)
        findings.airHeaterWithoutSize.push_back(static_cast<int16_t>(k));
    if (status == -1) {
        // The heater stays rated at the first pass's conditions. Its water must still give up the heat
        // that rating reports, so the return node keeps the cooling term of the kept flow and effectiveness.
        nodeValue(a.NODE_HEAT, s + 1) -= set.T_NV * consumer.ventilationFactor * G_VEN * kFlowToLoad;
        return;
    }
    if (status != 0)
        return; // the consumer keeps its ventilation flow
    // An unsettled result is still used; it is only listed for the log.
    if (!heater.settled)
        findings.airHeaterNotSettled.push_back(static_cast<int16_t>(k));
    G_VEN = heater.G;
    consumer.ventilationFactor = heater.epsilon;
    // With T_NV = -20, ε = 0.5 and G = 10 the product is -0.1, so subtracting it adds 0.1 to the
    // return node's heat.
    nodeValue(a.NODE_HEAT, s + 1) -= set.T_NV * heater.epsilon * heater.G * kFlowToLoad;
}

void hotWater(const ConsumerFlowSettings& set, const ConsumerFlowArrays& a, int k, int s,
              ConsumerFlowFindings& findings)
{
    const ConsumerRecord& consumer = a.pab[static_cast<size_t>(k - 1)];
    const HotWaterRecord& record = a.infgvs[static_cast<size_t>(k - 1)];
    float& G_GVS = a.G_GVS[static_cast<size_t>(k - 1)];
    // Q is the mean hot-water load and G the given flow; both zero, or a consumer not working,
    // means no draw and a zero G_GVS.
    const float Q = consumer.meanHotWaterLoad;
    float G = consumer.hotWaterFlow;
    if (consumer.working != 1 || (Q == 0 && G == 0)) {
        G_GVS = 0;
        return;
    }
    const std::string_view code = record.schemeCode;
    // A load with no flow means the flow must come from a heater model.
    const bool needsModel = Q != 0 && G == 0;
    // AB_ZABOR changes the node flows itself; without a gvso entry no node flow changes, yet G_GVS
    // still takes G.
    if (beginsWith(code, text_code::kOpenSystemLetter)) {
        if (record.gvsoIndex >= 1) {
            OpenHotWaterRecord& open = a.gvso[static_cast<size_t>(record.gvsoIndex - 1)];
            const OpenDraw draw{set.pass,
                                set.heatingFlag,
                                open.intake,
                                set.R_T_GVS,
                                record.circulationFlow,
                                a.G_OT[static_cast<size_t>(k - 1)],
                                a.G_VEN[static_cast<size_t>(k - 1)],
                                G};
            // The status is not checked; on -1 AB_ZABOR leaves the share and both node flows as
            // they were.
            AB_ZABOR(draw, consumer, a.ctp_list, a.tec[static_cast<size_t>(k - 1)], open.supplyShare,
                     nodeValue(a.NODE_Q, s), nodeValue(a.NODE_Q, s + 1));
        }
        G_GVS = G;
        return;
    }
    const bool sequential =
        beginsWith(code, text_code::kHotWaterSequential) || beginsWith(code, text_code::kHotWaterPreconnected);
    if (sequential) {
        // With heating on, a sequential or pre-connected scheme is left to the heating model when
        // the consumer has its own heating or ventilation load, or is a central (not individual)
        // point serving others.
        const bool hasLoad = consumer.heatingLoad > 0 || consumer.ventilationLoad > 0;
        const bool servesOthers =
            !isType(consumer, text_code::kIndividualHeatingPoint) && servesConsumers(consumer, a.ctp_list);
        const bool standAlone = set.heatingFlag == 0 || (!hasLoad && !servesOthers);
        if (!standAlone) {
            G_GVS = G; // computed with the heating system by the consumer heat module
            return;
        }
    }
    const bool handledHere =
        sequential || beginsWith(code, text_code::kHotWaterParallel) || beginsWith(code, text_code::kHotWaterMixed);
    // Scheme codes other than sequential, pre-connected, parallel or mixed take no node flow here;
    // G_GVS just records the given flow.
    if (!handledHere) {
        G_GVS = G;
        return;
    }
    if (needsModel) {
        // Without a protocol or a heater record the consumer is listed as pending; G stays 0, so
        // the draw below adds only the heat Q.
        if (a.log == nullptr || record.podgvsIndex < 1) {
            findings.hotWaterHeaterPending.push_back(static_cast<int16_t>(k));
        } else {
            const CentralPointRecord* ctp =
                consumer.ctpListIndex >= 1 ? &a.ctp_list[static_cast<size_t>(consumer.ctpListIndex - 1)] : nullptr;
            const HotWaterFlowInputs in{set.pass,
                                        set.heatingFlag,
                                        &consumer,
                                        &record,
                                        &a.podgvs[static_cast<size_t>(record.podgvsIndex - 1)],
                                        &a.tec[static_cast<size_t>(k - 1)],
                                        ctp,
                                        a.G_OT[static_cast<size_t>(k - 1)],
                                        a.G_VEN[static_cast<size_t>(k - 1)],
                                        set.R_T_GVS,
                                        set.R_T_HV,
                                        a.log};
            // On success hotWaterHeaterFlow writes the new flow into G.
            if (!hotWaterHeaterFlow(in, G))
                G = G_GVS; // the model could not run: the consumer keeps its flow
        }
    }
    // Every path reaching here uses the closed draw: G from supply to return, Q into the return
    // node's heat.
    closedDraw(a, s, G, Q);
    G_GVS = G;
}

} // namespace

int AB_ZABOR(const OpenDraw& d, const ConsumerRecord& consumer, std::span<const CentralPointRecord> ctp_list,
             const InletRecord& inlet, float& x, float& supplyNodeQ, float& returnNodeQ)
{
    // Only the first character of each intake code is compared with the draw's letter.
    const char supplyLetter = text_code::kIntakeSupply.view()[0];
    const char returnLetter = text_code::kIntakeReturn.view()[0];
    const char mixedLetter = text_code::kIntakeMixed.view()[0];
    // Supply, or mixed with heating off, takes all from the supply pipe; return takes none from
    // it; any other letter keeps the share passed in.
    if (d.letter == supplyLetter || (d.letter == mixedLetter && d.heatingFlag == 0))
        x = 1;
    else if (d.letter == returnLetter)
        x = 0;
    if (d.letter == mixedLetter && d.heatingFlag == 1) {
        // Pass 0 uses the chart temperatures; later passes need positive inlet temperatures, else
        // -1 is returned before the share or node flows change.
        float t1 = consumer.chartTemperatures[2], t2 = consumer.chartTemperatures[3];
        if (d.pass > 0) {
            if (!(inlet.supplyTemperature > 0) || !(inlet.returnTemperature > 0))
                return -1;
            t1 = inlet.supplyTemperature;
            t2 = inlet.returnTemperature;
            const bool centralServing =
                isType(consumer, text_code::kCentralHeatingPoint) && servesConsumers(consumer, ctp_list);
            if (!centralServing) {
                // Mixed with the consumer's own heating and ventilation return.
                const float Gs = d.G_OT + d.G_VEN;
                float weight = inlet.returnInflow, sum = inlet.returnTemperature * inlet.returnInflow;
                if (Gs > 0) {
                    const float tr = t1 - (consumer.heatingHeat + consumer.ventilationHeat) / Gs * kLoadToFlow;
                    sum += tr * Gs;
                    weight += Gs;
                }
                if (weight > 0)
                    t2 = sum / weight;
            }
        }
        // The share of supply water that mixes the pipes to R_T_GVS: t1 = 90, t2 = 45, R_T_GVS =
        // 60 give x = 15 / 45 = 1/3, clamped to [0, 1] for targets outside the pipes' range.
        if (t1 != t2)
            x = std::clamp((d.R_T_GVS - t2) / (t1 - t2), 0.0f, 1.0f);
        else
            x = t2 >= d.R_T_GVS ? 0.0f : 1.0f; // both pipes alike: the return serves when it is warm enough
    }
    // Draw plus circulation is taken from the pipes as x : 1 - x and the circulation returns to
    // the return node; G = 6, circulation 2, x = 0.25 take 2 from supply and 6 - 2 = 4 from
    // return, G = 6 in all.
    supplyNodeQ -= (d.G + d.circulation) * x;
    returnNodeQ = d.circulation + returnNodeQ - (d.G + d.circulation) * (1 - x);
    return 0;
}

ConsumerFlowFindings computeConsumerFlows(const ConsumerFlowSettings& set, const ConsumerFlowArrays& a)
{
    ConsumerFlowFindings findings;
    // Both arrays start from zero on each call; everything below adds to or overwrites these
    // values.
    std::fill(a.NODE_HEAT.begin(), a.NODE_HEAT.end(), 0.0f);
    std::fill(a.NODE_Q.begin(), a.NODE_Q.end(), 0.0f);
    for (int k = 1; k <= set.objects.npot; ++k) {
        // Each consumer owns a supply and return node pair: firstObject = 3 gives first supply
        // node 5, so consumer 2 uses nodes 7 and 8.
        const int s = set.firstSupplyNode() + 2 * (k - 1);
        ConsumerRecord& consumer = a.pab[static_cast<size_t>(k - 1)];
        const bool works = consumer.working == 1;
        // Only on pass 0 are a working central point's served count and load summed into its
        // ctp_list entry; servesConsumers reads them just after and on every later pass.
        if (set.pass == 0 && works && isType(consumer, text_code::kCentralHeatingPoint) && consumer.ctpListIndex >= 1) {
            const ServedLoad served = AB_SUMQ(set.objects, static_cast<int16_t>(s), a.SERV_NODE, a.pab);
            CentralPointRecord& entry = a.ctp_list[static_cast<size_t>(consumer.ctpListIndex - 1)];
            entry.servedCount = served.count;
            entry.servedLoad = served.load;
        }
        // Runs before the heating flows so that they pick up the G_VEN the air heater set.
        if (consumer.ventilationLoad > 0 && works && set.heatingFlag == 1)
            ventilation(set, a, k, s, findings);
        if (works && set.heatingFlag == 1) {
            // Assignment, not addition: heating and ventilation flow replaces the node values, and
            // the hot-water draw then adds to them.
            nodeValue(a.NODE_Q, s) = -(a.G_VEN[static_cast<size_t>(k - 1)] + a.G_OT[static_cast<size_t>(k - 1)]);
            nodeValue(a.NODE_Q, s + 1) = -nodeValue(a.NODE_Q, s);
        }
        // Hot water is handled even with heating off.
        hotWater(set, a, k, s, findings);
    }
    return findings;
}

void computeGeneralConsumerFlows(const ConsumerFlowSettings& set, const ConsumerFlowArrays& a)
{
    const char open = text_code::kOpenSystemLetter.view()[0];
    for (int j = 1; j <= set.nobp; ++j) {
        // Generalised consumers follow the npot consumers in the per-consumer arrays and in the
        // node pairs.
        const size_t r = static_cast<size_t>(set.objects.npot + j - 1);
        const int s = set.firstSupplyNode() + 2 * (set.objects.npot + j - 1);
        const ConsumerRecord& consumer = a.pab[r];
        const HotWaterRecord& record = a.infgvs[r];
        const bool works = consumer.working == 1;
        if (works && set.heatingFlag == 1) {
            nodeValue(a.NODE_Q, s) = -(a.G_VEN[r] + a.G_OT[r]);
            nodeValue(a.NODE_Q, s + 1) = -nodeValue(a.NODE_Q, s);
        }
        const float G = consumer.hotWaterFlow;
        if (!works || G == 0) {
            a.G_GVS[r] = 0;
            continue;
        }
        // Open systems reuse the share stored in gvso; the net loss is again G. Other schemes, and
        // open ones without a gvso entry, draw G straight from supply to return with no heat term.
        if (record.schemeCode[0] == open && record.gvsoIndex >= 1) {
            const float x = a.gvso[static_cast<size_t>(record.gvsoIndex - 1)].supplyShare;
            const float c = record.circulationFlow;
            nodeValue(a.NODE_Q, s) -= (G + c) * x;
            nodeValue(a.NODE_Q, s + 1) += c * x - G * (1 - x);
        } else {
            nodeValue(a.NODE_Q, s) -= G;
            nodeValue(a.NODE_Q, s + 1) += G;
        }
        a.G_GVS[r] = G;
    }
}

} // namespace netcalc
