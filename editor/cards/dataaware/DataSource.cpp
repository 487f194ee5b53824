// The data source: passes the data set's changes on to the card and its controls.
#include "editor/cards/dataaware/DataSource.h"

#include "editor/cards/dataaware/DataSet.h"

#include <vector>

namespace tevra::cards {

DataSource::DataSource(DataSet* dataSet)
{
    setDataSet(dataSet);
}

DataSource::~DataSource()
{
    if (dataSet_)
        dataSet_->detach(this);
}

void DataSource::setDataSet(DataSet* dataSet)
{
    if (dataSet_)
        dataSet_->detach(this);
    dataSet_ = dataSet;
    if (dataSet_)
        dataSet_->attach(this);
}

int DataSource::addListener(std::function<void(Field*)> listener)
{
    int id = nextListener_++;
    listeners_[id] = std::move(listener);
    return id;
}

void DataSource::removeListener(int id)
{
    listeners_.erase(id);
}

int DataSource::addUpdater(std::function<void()> updater)
{
    int id = nextListener_++;
    updaters_[id] = std::move(updater);
    return id;
}

void DataSource::removeUpdater(int id)
{
    updaters_.erase(id);
}

void DataSource::updateData()
{
    std::vector<std::function<void()>> updaters;
    for (auto& [id, updater] : updaters_)
        updaters.push_back(updater);
    for (auto& updater : updaters)
        updater();
}

void DataSource::dataChanged(Field* field)
{
    if (OnDataChange)
        OnDataChange(field);
    // A listener may remove itself (a control being destroyed): call a copy.
    std::vector<std::function<void(Field*)>> listeners;
    for (auto& [id, listener] : listeners_)
        listeners.push_back(listener);
    for (auto& listener : listeners)
        listener(field);
}

} // namespace tevra::cards
