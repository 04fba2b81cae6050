// Everything the link's logic works on, passed by reference: the link state,
// the parameter image and the page shown, the live members, the unit's
// identification, the host for upward calls and the byte sink that writes a
// frame to the port.
#pragma once

#include "link/link_host.h"
#include "link/link_state.h"
#include "link/live.h"
#include "link/unit_ident.h"
#include "params/device_image.h"

#include <cstddef>
#include <cstdint>
#include <functional>

// Writes one frame to the port; true only when every byte was written. A
// closed port writes nothing and answers false.
using FrameSink = std::function<bool(const uint8_t *data, std::size_t size)>;

struct LinkContext {
    LinkState &State;
    DeviceImage &Image;
    int &CurrentPage;      // PageIndex of the page shown (1 Advance, 2 Injection)
    LiveMembers &Live;
    UnitIdentState &Ident;
    LinkHost &Host;
    FrameSink Write;
};
