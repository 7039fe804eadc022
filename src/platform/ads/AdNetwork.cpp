/*
 * Holds a non-owning pointer to the installed network and consults it on each Get, falling back to
 * LocalAdNetwork.
 */
#include "platform/ads/AdNetwork.h"

#include "platform/ads/LocalAdNetwork.h"

namespace th {

namespace {
AdNetwork* g_installed = nullptr;
}  // namespace

AdNetwork& AdNetwork::Get() {
    return g_installed ? *g_installed : LocalAdNetwork::Get();
}

void AdNetwork::Install(AdNetwork* network) {
    g_installed = network;
}

}  // namespace th
