// SPDX-License-Identifier: GPL-2.0-or-later
#include "orbit/tracemath.h"

#include "orbit/extendedmath.h"

namespace orbit {

// Built once, on the first call: the first octant's nodes come from the extended model, each
// rounded once to a double, and the other seven octants are copied from them with signs and swaps,
// so symmetric nodes hold bit-identical magnitudes.
const std::array<NodeValue, NodesPerTurn>& NodeValues() {
    static const std::array<NodeValue, NodesPerTurn> values = [] {
        std::array<NodeValue, NodesPerTurn> v{};
        constexpr int Octant = NodesPerTurn / 8;
        for (int j = 0; j <= Octant; ++j) {
            const Extended x = Extended(j) * (model::Pi / 256);
            v[static_cast<std::size_t>(j)] = {static_cast<double>(ExtendedCos(x)),
                                              static_cast<double>(ExtendedSin(x))};
        }
        // cos(pi/2 - x) = sin x, cos(pi - x) = -cos x, cos(2 pi - x) = cos x: the same real
        // values, so the same doubles.
        auto at = [&v](int j) -> NodeValue& { return v[static_cast<std::size_t>(j)]; };
        // 128 h is pi/2, so node j takes node 128 - j with cos and sin swapped; node 100, for
        // example, copies node 28.
        for (int j = Octant + 1; j <= 2 * Octant; ++j)
            at(j) = {at(2 * Octant - j).sin, at(2 * Octant - j).cos};
        // 256 h is pi: the cosine is negated and the sine is kept, from node 256 - j.
        for (int j = 2 * Octant + 1; j <= 4 * Octant; ++j)
            at(j) = {-at(4 * Octant - j).cos, at(4 * Octant - j).sin};
        // Reflection about a whole turn: node j copies node 512 - j with the sine negated.
        for (int j = 4 * Octant + 1; j < NodesPerTurn; ++j)
            at(j) = {at(NodesPerTurn - j).cos, -at(NodesPerTurn - j).sin};
        return v;
    }();
    return values;
}

NodeSeries::NodeSeries(double alpha, double beta, double cosPsi, double sinPsi) {
    const auto& nodes = NodeValues();
    // Without a shift the node values are used as they stand, which keeps the error at
    // NodeGammaExact.
    const bool shifted = !(cosPsi == 1.0 && sinPsi == 0.0);
    for (int j = 0; j < NodesPerTurn; ++j) {
        const NodeValue n = nodes[static_cast<std::size_t>(j)];
        const double c = shifted ? n.cos * cosPsi - n.sin * sinPsi : n.cos;
        const double s = shifted ? n.sin * cosPsi + n.cos * sinPsi : n.sin;
        const double bc = beta * c;
        const double bs = beta * s;
        // Successive derivatives of beta cos cycle through -sin, -cos, sin, cos, each divided by
        // k!; c[7] is zero padding.
        rows_[static_cast<std::size_t>(j)] = {{alpha + bc, -bs, bc * -0.5, bs * (1.0 / 6),
                                               bc * (1.0 / 24), bs * (-1.0 / 120),
                                               bc * (-1.0 / 720), 0.0}};
    }
}

NodeCosine::NodeCosine(double alpha, double beta, double cosPsi, double sinPsi) : alpha_(alpha) {
    const auto& nodes = NodeValues();
    for (int j = 0; j < NodesPerTurn; ++j) {
        const NodeValue n = nodes[static_cast<std::size_t>(j)];
        pairs_[static_cast<std::size_t>(j)] = {beta * (n.cos * cosPsi - n.sin * sinPsi),
                                               beta * (n.sin * cosPsi + n.cos * sinPsi)};
    }
}

} // namespace orbit
