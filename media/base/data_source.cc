/*
 * Supplies the optional half of the data source interface: hooks that do nothing and fixed answers
 * that a source overrides when it has something better.
 */
#include "media/base/data_source.h"

namespace media {

DataSource::DataSource() = default;
DataSource::~DataSource() = default;

bool DataSource::AssumeFullyBuffered() const {
  return true;
}

int64_t DataSource::GetMemoryUsage() {
  int64_t size = 0;
  // A size written by a failed GetSize() is discarded.
  return GetSize(&size) ? size : 0;
}

void DataSource::SetPreload(Preload) {}

GURL DataSource::GetUrlAfterRedirects() const {
  return GURL();
}

void DataSource::OnBufferingHaveEnough(bool) {}

void DataSource::OnMediaPlaybackRateChanged(double) {}

void DataSource::OnMediaIsPlaying() {}

CrossOriginDataSource* DataSource::GetAsCrossOriginDataSource() {
  return nullptr;
}

}  // namespace media
