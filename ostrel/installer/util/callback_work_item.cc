#include "ostrel/installer/util/callback_work_item.h"

#include <utility>

CallbackWorkItem::CallbackWorkItem(DoCallback do_callback, RollbackCallback rollback_callback)
    : do_callback_(std::move(do_callback)), rollback_callback_(std::move(rollback_callback)) {}

CallbackWorkItem::~CallbackWorkItem() = default;

bool CallbackWorkItem::DoStep() {
  return std::move(do_callback_).Run(*this);
}

void CallbackWorkItem::RollbackStep() {
  std::move(rollback_callback_).Run(*this);
}
