// The records of one stage: the squares of its ring and the recipe of its dish.
#pragma once

#include <cstdint>
#include <vector>

// One square of the ring.
struct CPanel {
    std::int32_t kind = 0;  // 0 cooking spot, 1 flour, 2 sugar, 3 milk, 4 egg, 5 chocolate
    bool used = false;      // a stop has landed here
};

// One stage: its ring and its recipe.
struct CStage {
    std::vector<CPanel> panels;        // square 0 first
    std::vector<std::int32_t> recipe;  // the ingredient kinds the dish needs
    std::vector<bool> collected;       // one flag per recipe entry
};
