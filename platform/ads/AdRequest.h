#pragma once

namespace platform {

/// Options of one ad load. The game sends no options, so the request is empty; a new
/// one is made for every load.
class AdRequest {};

}  // namespace platform
