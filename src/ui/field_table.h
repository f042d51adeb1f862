// Field tables: where each field of a window and its label stand. Each window
// builds its table once at start-up from constant entries.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/fixed_string.h"
#include "platform/screen_field.h"

namespace ui {

using platform::ScreenField;
using platform::kScreenFieldSize;

// The attributes fields are drawn in: labels, the active label, values and the
// highlighted value. The kit reads no configuration; the program hands it a
// source that gives the configured colours at the time of drawing.
struct FieldColors {
  uint8_t label;
  uint8_t activeLabel;
  uint8_t value;
  uint8_t highlighted;
};
using FieldColorSource = std::function<FieldColors()>;
void SetFieldColorSource(FieldColorSource source);

// The entries of one window, numbered from 1. The table owns its entries.
class FieldTable {
 public:
  FieldTable() = default;
  ~FieldTable();
  FieldTable(const FieldTable&) = delete;
  FieldTable& operator=(const FieldTable&) = delete;
  FieldTable(FieldTable&& o) noexcept;
  FieldTable& operator=(FieldTable&& o) noexcept;

  std::vector<ScreenField>& entries() { return entries_; }
  const std::vector<ScreenField>& entries() const { return entries_; }

 private:
  friend void NewFieldTable(FieldTable&);
  friend void AppendField(FieldTable&, const ScreenField&);
  friend void FreeFieldTable(FieldTable&);
  std::vector<ScreenField> entries_;
};

// A table of one entry, all numbers 0, empty label.
void NewFieldTable(FieldTable& table);
// Appends a copy; the table must already hold one entry.
void AppendField(FieldTable& table, const ScreenField& entry);
// The n-th entry (1-based), or nullptr when the table is shorter.
ScreenField* FieldAt(FieldTable& table, int n);
const ScreenField* FieldAt(const FieldTable& table, int n);
int CountFields(const FieldTable& table);
void FreeFieldTable(FieldTable& table);

// A table built from constant entries: NewFieldTable, the first copied in,
// the rest appended.
void BuildFieldTable(FieldTable& table, const ScreenField* entries, int count);

void ClearField(const ScreenField& entry, int rowOffset, int foreground, int background);
void WriteFieldText(const FieldTable& table, int n, const std::string& text, int foreground,
                    int background);
// Label in Normal Text Color / in Active Field Color.
void DrawFieldLabel(const FieldTable& table, int n);
void DrawActiveFieldLabel(const FieldTable& table, int n);
// Value at (row + rowOffset, column) in Normal Field Color / Highlighted Field Color.
void WriteFieldValue(const FieldTable& table, int n, int rowOffset, const std::string& text);
void WriteFieldValueHighlighted(const FieldTable& table, int n, int rowOffset,
                                const std::string& text);

}  // namespace ui
