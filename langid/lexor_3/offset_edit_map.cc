/*
 * Records how a source text was turned into an edited one, as a sequence of copy, insert and
 * delete operations, and maps offsets both ways. Edits gather in one pending operation, which
 * Flush packs into codes_ when the kind changes. Lookups close the pending operation and then move
 * a cursor left or right from where the last lookup left it, so they change the object even though
 * they only read the text's history. Two maps made one after the other can be composed into one.
 */
#include "langid/lexor_3/offset_edit_map.h"

#include <algorithm>

namespace ostrel_lang_id {

OffsetEditMap::OffsetEditMap() { Clear(); }

void OffsetEditMap::Clear() {
  codes_.clear();
  pending_op_ = kCopyOp;
  pending_length_ = 0;
  ZeroCursor();
  source_size_ = 0;
  edited_size_ = 0;
}

void OffsetEditMap::ZeroCursor() {
  next_code_ = 0;
  cur_source_begin_ = cur_source_end_ = 0;
  cur_edited_begin_ = cur_edited_end_ = 0;
  cur_shift_ = 0;
}

void OffsetEditMap::Copy(int bytes) {
  if (bytes <= 0) return;
  source_size_ += bytes;
  edited_size_ += bytes;
  if (pending_op_ == kCopyOp) {
    pending_length_ += bytes;
  } else {
    Flush();
    pending_op_ = kCopyOp;
    pending_length_ = bytes;
  }
}

void OffsetEditMap::Insert(int bytes) {
  if (bytes <= 0) return;
  edited_size_ += bytes;
  if (pending_op_ == kInsertOp) {
    pending_length_ += bytes;
  } else if (bytes == 1 && pending_op_ == kDeleteOp && pending_length_ == 1) {
    // Both sizes already count the byte and pending_length_ stays 1, so only the kind changes.
    pending_op_ = kCopyOp;  // A one-byte replacement.
  } else {
    Flush();
    pending_op_ = kInsertOp;
    pending_length_ = bytes;
  }
}

void OffsetEditMap::Delete(int bytes) {
  if (bytes <= 0) return;
  source_size_ += bytes;
  if (pending_op_ == kDeleteOp) {
    pending_length_ += bytes;
  } else if (bytes == 1 && pending_op_ == kInsertOp && pending_length_ == 1) {
    pending_op_ = kCopyOp;
  } else {
    Flush();
    pending_op_ = kDeleteOp;
    pending_length_ = bytes;
  }
}

// Writes the length in groups of six bits, highest first. Only the last byte carries the operation
// in its top two bits; the bytes before it have zero there. A length of 200 becomes 3 and then the
// operation with 8, as 3 * 64 + 8 = 200.
void OffsetEditMap::AppendOpByte(std::string* codes, int op, int length) {
  bool leading = true;
  for (int shift = 30; shift >= 6; shift -= 6) {
    int group = (length >> shift) & 0x3F;
    if (leading && group == 0) continue;
    leading = false;
    codes->push_back(static_cast<char>(group));
  }
  codes->push_back(static_cast<char>((op << 6) | (length & 0x3F)));
}

void OffsetEditMap::Flush() {
  if (pending_length_ == 0) return;
  if (pending_op_ == kCopyOp && !codes_.empty()) {
    unsigned char last = static_cast<unsigned char>(codes_.back());
    // A copy may grow inside the last byte only while its low six bits hold the sum: 20 + 30 = 50
    // fits, while 40 + 30 = 70 would spill into the operation bits.
    if ((last >> 6) == kCopyOp && (last & 0x3F) + pending_length_ <= 63) {
      codes_.back() = static_cast<char>(last + pending_length_);
      pending_length_ = 0;
      return;
    }
  }
  AppendOpByte(&codes_, pending_op_, pending_length_);
  pending_length_ = 0;
}

// Adds one copied byte to both sizes as it closes the map, so even an empty map has an operation
// for the cursor. With nothing pending and codes present it does nothing, so repeated lookups
// don't add more.
void OffsetEditMap::FinishPending() {
  if (pending_length_ > 0 || codes_.empty()) {
    Copy(1);
    Flush();
  }
}

void OffsetEditMap::Finish() {
  FinishPending();
  Rewind();
}

void OffsetEditMap::FlushAll() {
  Copy(1);
  Flush();
}

void OffsetEditMap::Rewind() { ZeroCursor(); }

void OffsetEditMap::SeekEnd() {
  cur_source_begin_ = cur_source_end_ = source_size_;
  cur_edited_begin_ = cur_edited_end_ = edited_size_;
  cur_shift_ = edited_size_ - source_size_;
  next_code_ = 0;
}

void OffsetEditMap::SetCodes(const std::string& codes, int source_size, int edited_size) {
  Clear();
  codes_ = codes;
  source_size_ = source_size;
  edited_size_ = edited_size;
}

// Takes an index just past an operation and returns where that operation starts. A byte of 0x40 or
// more ends an operation, so the start is right after the previous such byte, or 0.
int OffsetEditMap::Backup(int index) const {
  if (index <= 1) return 0;
  for (int i = index - 2; i >= 0; --i) {
    if (static_cast<unsigned char>(codes_[i]) >= 0x40) return i + 1;
  }
  return 0;
}

int OffsetEditMap::ParseOp(int index, int* op, int* length) const {
  *op = 0;
  *length = 0;
  const int size = static_cast<int>(codes_.size());
  while (index < size) {
    unsigned char c = static_cast<unsigned char>(codes_[index++]);
    *length = (*length << 6) + (c & 0x3F);
    *op = c >> 6;
    if (*op != 0) break;
  }
  return index;
}

bool OffsetEditMap::StepRight() {
  if (next_code_ < static_cast<int>(codes_.size())) {
    int op, length;
    int next = ParseOp(next_code_, &op, &length);
    if (op != 0) {
      next_code_ = next;
      cur_source_begin_ = cur_source_end_;
      cur_edited_begin_ = cur_edited_end_;
      if (op == kDeleteOp || op == kCopyOp) cur_source_end_ += length;
      if (op == kInsertOp || op == kCopyOp) cur_edited_end_ += length;
      // This is the difference at the start of the operation, and it holds for each byte of a
      // copy.
      cur_shift_ = cur_edited_begin_ - cur_source_begin_;
      return true;
    }
  }
  SeekEnd();
  return false;
}

bool OffsetEditMap::StepLeft() {
  if (next_code_ <= 0 || Backup(next_code_) == 0) {
    ZeroCursor();
    return false;
  }
  int op, length;
  // next_code_ is just past the current operation, so two steps back reach the start of the
  // previous one; parsing that leaves next_code_ just past it again.
  next_code_ = ParseOp(Backup(Backup(next_code_)), &op, &length);
  cur_source_end_ = cur_source_begin_;
  cur_edited_end_ = cur_edited_begin_;
  if (op == kDeleteOp) {
    cur_source_begin_ -= length;
  } else if (op == kInsertOp) {
    cur_edited_begin_ -= length;
  } else if (op == kCopyOp) {
    cur_source_begin_ -= length;
    cur_edited_begin_ -= length;
  } else {
    ZeroCursor();
    return false;
  }
  cur_shift_ = cur_edited_begin_ - cur_source_begin_;
  return true;
}

int OffsetEditMap::ToSource(int edited_offset) {
  FinishPending();
  if (edited_offset < 0) return 0;
  if (edited_offset >= edited_size_) return edited_offset - edited_size_ + source_size_;
  bool left_ok = true;
  while (cur_edited_begin_ > edited_offset) {
    if (!StepLeft()) {
      left_ok = false;
      break;
    }
  }
  if (left_ok) {
    while (cur_edited_end_ <= edited_offset) {
      if (!StepRight()) break;
    }
  }
  // An inserted byte has no source, so the minimum holds it at the insertion point. After copy 5,
  // insert 3, copy 4, edited offset 6 gives 5, and offset 9 gives 9 - 3 = 6.
  return std::min(edited_offset - cur_shift_, cur_source_end_);
}

int OffsetEditMap::ToEdited(int source_offset) {
  FinishPending();
  if (source_offset < 0) return 0;
  if (source_offset >= source_size_) return source_offset - source_size_ + edited_size_;
  bool left_ok = true;
  while (cur_source_begin_ > source_offset) {
    if (!StepLeft()) {
      left_ok = false;
      break;
    }
  }
  if (left_ok) {
    while (cur_source_end_ <= source_offset) {
      if (!StepRight()) break;
    }
  }
  // Deleted bytes fall to the point of deletion in the same way: after copy 5, delete 3, source
  // offset 6 gives 5.
  return std::min(source_offset + cur_shift_, cur_edited_end_);
}

bool OffsetEditMap::CopyInsertRun(OffsetEditMap* dest) {
  for (;;) {
    if (next_code_ == static_cast<int>(codes_.size())) return true;
    bool more = StepRight();
    // The cursor now stands on an operation that uses source bytes, which is left for the caller
    // to handle.
    if (cur_source_end_ > cur_source_begin_) return false;
    dest->Insert(cur_edited_end_ - cur_edited_begin_);
    if (!more) return true;
  }
}

bool OffsetEditMap::CopyDeleteRun(OffsetEditMap* dest) {
  for (;;) {
    if (next_code_ == static_cast<int>(codes_.size())) return true;
    bool more = StepRight();
    if (cur_edited_end_ > cur_edited_begin_) return false;
    dest->Delete(cur_source_end_ - cur_source_begin_);
    if (!more) return true;
  }
}

// The edited text of earlier must be the source text of later. lo and hi walk through that shared
// text, and each piece between them lies within one operation of both maps. The result has to be a
// separate object, since it is cleared before the inputs are read.
void OffsetEditMap::Compose(OffsetEditMap* later, OffsetEditMap* earlier, OffsetEditMap* result) {
  result->Clear();
  earlier->FinishPending();
  earlier->Rewind();
  later->FinishPending();
  later->Rewind();
  int lo = 0;
  int later_end = 0;
  for (;;) {
    if (lo >= later_end && later->CopyInsertRun(result)) break;
    if (lo >= earlier->cur_edited_end_) earlier->CopyDeleteRun(result);
    int hi = std::min(earlier->cur_edited_end_, later->cur_source_end_);
    bool later_has_edited = later->cur_edited_end_ > later->cur_edited_begin_;
    // An empty source range means earlier inserted this piece. If later deletes it again, neither
    // end of the composed map ever sees it, so nothing is recorded.
    if (earlier->cur_source_end_ == earlier->cur_source_begin_) {
      if (later_has_edited) result->Insert(hi - lo);
    } else if (!later_has_edited) {
      result->Delete(hi - lo);
    } else {
      result->Copy(hi - lo);
    }
    later_end = later->cur_source_end_;
    lo = hi;
  }
  if (lo >= earlier->cur_edited_end_) earlier->CopyDeleteRun(result);
  // Flush is used and not FinishPending, so no further byte is added to the sizes.
  result->Flush();
}

}  // namespace ostrel_lang_id
