#ifndef LANGID_LEXOR_3_OFFSET_EDIT_MAP_H_
#define LANGID_LEXOR_3_OFFSET_EDIT_MAP_H_

#include <string>

namespace ostrel_lang_id {

// Run-length record of copy, insert and delete edits between a source text
// and its edited form, and offset mapping between the two.
class OffsetEditMap {
 public:
  enum Op { kPrefixOp = 0, kCopyOp = 1, kInsertOp = 2, kDeleteOp = 3 };

  OffsetEditMap();
  OffsetEditMap(const OffsetEditMap&) = delete;
  OffsetEditMap& operator=(const OffsetEditMap&) = delete;

  void Clear();
  void Copy(int bytes);
  void Insert(int bytes);
  void Delete(int bytes);
  void Flush();
  void FinishPending();
  void Finish();
  void FlushAll();
  void Rewind();
  void SeekEnd();
  void SetCodes(const std::string& codes, int source_size, int edited_size);

  int ToSource(int edited_offset);
  int ToEdited(int source_offset);

  bool CopyInsertRun(OffsetEditMap* dest);
  bool CopyDeleteRun(OffsetEditMap* dest);
  // result maps the source of `earlier` to the edited text of `later`.
  static void Compose(OffsetEditMap* later, OffsetEditMap* earlier, OffsetEditMap* result);

  const std::string& codes() const { return codes_; }
  int source_size() const { return source_size_; }
  int edited_size() const { return edited_size_; }

  static void AppendOpByte(std::string* codes, int op, int length);

 private:
  int Backup(int index) const;
  int ParseOp(int index, int* op, int* length) const;
  bool StepRight();
  bool StepLeft();
  void ZeroCursor();

  std::string codes_;
  int pending_op_ = kCopyOp;
  int pending_length_ = 0;
  int next_code_ = 0;
  int cur_source_begin_ = 0;
  int cur_source_end_ = 0;
  int cur_edited_begin_ = 0;
  int cur_edited_end_ = 0;
  int cur_shift_ = 0;
  int source_size_ = 0;
  int edited_size_ = 0;
};

}  // namespace ostrel_lang_id

#endif  // LANGID_LEXOR_3_OFFSET_EDIT_MAP_H_
