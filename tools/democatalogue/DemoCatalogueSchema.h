#pragma once

#include <functional>
#include <string>

namespace DemoCatalogue {

// The statements that make every table and column the exporters read, and the indexes, which
// come after the data (faster).
void createTables(const std::function<void(const std::string&)>& exec);
void createIndexes(const std::function<void(const std::string&)>& exec);

} // namespace DemoCatalogue
