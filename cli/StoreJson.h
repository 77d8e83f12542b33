// A JSON view of a drawing store: every field the reader fills, under the store's own names,
// and one object per entity of the order list.
#pragma once

#include <nlohmann/json.hpp>

#include "JwwGaibu.h"

// A real as a JSON number (shortest round-trip form); infinities and not-a-number, which JSON
// cannot hold, as the strings "INF", "-INF" and "NAN".
nlohmann::ordered_json RealToJson(double v);

// One entity of the order list: "yn", "no", "att" and the record's fields. A text's kind (its
// record field `no`) is given as "kind", since "no" already names the index in its kind's array.
nlohmann::ordered_json EntityToJson(const TJGdata& d, const TJwwEntNo& e);

// The whole store: drawing settings, current attributes, indexed points, layers, the pending
// dimension line, the counts and "entities" in arrival order.
nlohmann::ordered_json StoreToJson(const TJGdata& d);
