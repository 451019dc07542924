// A CSV file as a scientist's tools read it: split into rows here by
// RFC 4180, and read by Python's csv module as UTF-8, which must find as
// many rows, each with the same number of columns.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace qv::testing {

using CsvTable = std::vector<std::vector<std::string>>;

// Every row of the file, the header row first; a row that does not end in
// CR LF or a quote left open fails the test.
inline CsvTable ReadCsv(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  CsvTable rows;
  std::vector<std::string> row;
  std::string field;
  bool quoted = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (quoted) {
      if (c == '"' && i + 1 < s.size() && s[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"' && field.empty()) {
      quoted = true;
    } else if (c == ',') {
      row.push_back(std::move(field));
      field.clear();
    } else if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') {
      row.push_back(std::move(field));
      field.clear();
      rows.push_back(std::move(row));
      row.clear();
      ++i;
    } else {
      field += c;
    }
  }
  EXPECT_FALSE(quoted) << path << ": a quote left open";
  EXPECT_TRUE(row.empty() && field.empty()) << path << ": the last row does not end in CR LF";
  return rows;
}

// Python's csv module reads the file as UTF-8: its count of rows and the
// set of their widths, e.g. "12 7".
inline std::string PythonCsvShape(const std::string& path) {
  // The system's own, when there: a wrapper in front of it may take longer to start than the test.
  const std::string python = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
  const std::string command = python +
      " -c \"import csv,sys\n"
      "rows = list(csv.reader(open(sys.argv[1], newline='', encoding='utf-8'), strict=True))\n"
      "print(len(rows), *sorted({len(r) for r in rows}))\" '" + path + "' 2>&1";
  std::string out;
  if (std::FILE* p = popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
    pclose(p);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

// The rows of a CSV of the scientist's layout after checking that Python
// reads the same number of rows, all seven columns wide.
inline CsvTable ReadCheckedCsv(const std::string& path) {
  CsvTable rows = ReadCsv(path);
  EXPECT_EQ(PythonCsvShape(path), std::to_string(rows.size()) + " 7") << path;
  for (const auto& row : rows) EXPECT_EQ(row.size(), 7u) << path;
  return rows;
}

}  // namespace qv::testing
