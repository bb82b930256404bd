// Writing CSV: a field goes in double quotes when it holds a comma, a quote,
// a line end or spaces at either end; its quotes are doubled.
#pragma once
#include <string>
#include <vector>

std::string QuotedCsvField(const std::string& text);
// One record: the fields joined by commas, ended by CR LF.
std::string CsvLine(const std::vector<std::string>& fields);
