// Sub_Abon, AB_POSL, Ab_POSL_SH, AB_SUMQ.
#include "engine/calc/network/heating_point_links.h"

#include "engine/tables/dbf_field_access.h"
#include "engine/tables/engine_messages.h"

#include <vector>

namespace netcalc {
namespace {

bool isType(const ConsumerRecord& consumer, std::string_view type)
{
    return beginsWith(consumer.type, type);
}

int16_t& entry(std::span<int16_t> values, int k)
{
    return values[static_cast<size_t>(k - 1)];
}
int16_t entry(std::span<const int16_t> values, int k)
{
    return values[static_cast<size_t>(k - 1)];
}

// The object that owns a supply node.
int owner(int node)
{
    return node / 2 + 1;
}

bool hasSequentialHotWater(const ConsumerRecord& consumer, const HotWaterRecord& hotWater)
{
    const bool code = beginsWith(hotWater.schemeCode, text_code::kHotWaterSequential) ||
                      beginsWith(hotWater.schemeCode, text_code::kHotWaterPreconnected);
    return code && consumer.meanHotWaterLoad > 0;
}

} // namespace

void findServingNodes(int16_t nodeCount, std::span<const int16_t> begin, std::span<const int16_t> end,
                      const ConsumerObjects& c, std::span<int16_t> SERV_NODE, std::span<ConsumerRecord> pab)
{
    // A first folding that only yields a status code nobody reads is not
    // made.
    const int objects = nodeCount / 2;
    for (int i = 1; i <= objects; ++i) {
        const int k = i - c.firstObject + 1;
        const bool central =
            k >= 1 && k <= c.npot && isType(pab[static_cast<size_t>(k - 1)], text_code::kCentralHeatingPoint);
        entry(SERV_NODE, i) = static_cast<int16_t>(central ? -(2 * i - 1) : 2 * i - 1);
    }
    // Degrees over the supply-line branches (both ends odd).
    std::vector<int16_t> degree(static_cast<size_t>(nodeCount) + 1, 0);
    auto supplyLine = [](int a, int b) { return a > 0 && b > 0 && a % 2 == 1 && b % 2 == 1; };
    for (size_t k = 0; k < begin.size(); ++k)
        if (supplyLine(begin[k], end[k])) {
            ++degree[static_cast<size_t>(begin[k])];
            ++degree[static_cast<size_t>(end[k])];
        }
    auto foldInto = [&](int leaf, int root) {
        --degree[static_cast<size_t>(leaf)];
        --degree[static_cast<size_t>(root)];
        for (int i = 1; i <= objects; ++i)
            if (entry(SERV_NODE, i) == leaf)
                entry(SERV_NODE, i) = static_cast<int16_t>(root);
    };
    auto foldable = [&](int leaf, int root) {
        return degree[static_cast<size_t>(leaf)] == 1 && degree[static_cast<size_t>(root)] >= 1 &&
               entry(SERV_NODE, owner(leaf)) >= 0;
    };
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t k = 0; k < begin.size(); ++k) {
            const int a = begin[k], b = end[k];
            if (!supplyLine(a, b) || a == 1 || b == 1)
                continue;
            if (foldable(a, b)) {
                foldInto(a, b);
                changed = true;
            } else if (foldable(b, a)) {
                foldInto(b, a);
                changed = true;
            }
        }
    }
    for (int k = 1; k <= c.npot; ++k) {
        const int i = c.firstObject + k - 1;
        if (!isType(pab[static_cast<size_t>(k - 1)], text_code::kIndividualHeatingPoint) ||
            entry(SERV_NODE, i) == 2 * i - 1)
            continue;
        const int p = (entry(SERV_NODE, i) + 1) / 2;
        const int served = p - c.firstObject + 1;
        if (served >= 1 && served <= c.npot &&
            isType(pab[static_cast<size_t>(served - 1)], text_code::kCentralHeatingPoint))
            pab[static_cast<size_t>(k - 1)].servingObject = static_cast<int16_t>(served);
    }
}

bool AB_POSL(const ConsumerObjects& c, int16_t k, std::span<const ConsumerRecord> pab,
             std::span<const int16_t> SERV_NODE, std::span<const HotWaterRecord> infgvs)
{
    const ConsumerRecord& consumer = pab[static_cast<size_t>(k - 1)];
    if (hasSequentialHotWater(consumer, infgvs[static_cast<size_t>(k - 1)]))
        return true;
    if (isType(consumer, text_code::kCentralHeatingPoint))
        return false;
    const int i = c.firstObject + k - 1;
    if (!isType(consumer, text_code::kIndividualHeatingPoint) || entry(SERV_NODE, i) == 2 * i - 1)
        return false;
    const int p = (entry(SERV_NODE, i) + 1) / 2;
    const int kk = p - c.firstObject + 1;
    if (kk < 1 || kk > c.npot)
        return false;
    const ConsumerRecord& central = pab[static_cast<size_t>(kk - 1)];
    return isType(central, text_code::kCentralHeatingPoint) &&
           hasSequentialHotWater(central, infgvs[static_cast<size_t>(kk - 1)]);
}

void markSequentialSchemes(const ConsumerObjects& c, std::span<ConsumerRecord> pab, std::span<const int16_t> SERV_NODE,
                           std::span<const HotWaterRecord> infgvs)
{
    for (int16_t k = 1; k <= c.npot; ++k)
        pab[static_cast<size_t>(k - 1)].sequentialScheme = AB_POSL(c, k, pab, SERV_NODE, infgvs);
}

ServedLoad AB_SUMQ(const ConsumerObjects& c, int16_t node, std::span<const int16_t> SERV_NODE,
                   std::span<const ConsumerRecord> pab)
{
    ServedLoad served;
    for (int i = c.firstObject; i < c.firstObject + c.npot; ++i) {
        if (entry(SERV_NODE, i) != node)
            continue;
        const ConsumerRecord& consumer = pab[static_cast<size_t>(i - c.firstObject)];
        const float load = consumer.heatingLoad + consumer.ventilationLoad;
        if (consumer.working == 1 && load > 0) {
            ++served.count;
            served.load += load;
        }
    }
    return served;
}

} // namespace netcalc
