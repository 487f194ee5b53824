// The link between a data set and the controls bound to it: every change of the current record
// (a move, a refresh, a cancel, a field write) reaches `OnDataChange` and every control that
// listens, with the field that changed or none for the whole record.
#pragma once

#include <functional>
#include <map>
#include <memory>

namespace tevra::cards {

class DataSet;
class Field;

class DataSource {
public:
    explicit DataSource(DataSet* dataSet = nullptr);
    ~DataSource();
    DataSource(const DataSource&) = delete;
    DataSource& operator=(const DataSource&) = delete;

    DataSet* dataSet() const { return dataSet_; }
    void setDataSet(DataSet* dataSet);

    // The card's own handler.
    std::function<void(Field*)> OnDataChange;

    // Controls listen here; the number removes the listener again.
    int addListener(std::function<void(Field*)> listener);
    void removeListener(int id);

    // Controls holding typed text not yet written register how to write it; posting asks them.
    int addUpdater(std::function<void()> updater);
    void removeUpdater(int id);

    // Called by the data set.
    void dataChanged(Field* field);
    void updateData();
    void dataSetGone() { dataSet_ = nullptr; }
    // Expires when the source is destroyed (controls may outlive it while a form closes).
    std::weak_ptr<int> lifeToken() const { return lifeToken_; }

private:
    DataSet* dataSet_ = nullptr;
    std::map<int, std::function<void(Field*)>> listeners_;
    std::map<int, std::function<void()>> updaters_;
    int nextListener_ = 1;
    std::shared_ptr<int> lifeToken_ = std::make_shared<int>(0);
};

} // namespace tevra::cards
