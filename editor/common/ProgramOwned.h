// The one object of a kind that the editor's application object owns for the run, reached by
// the functions the rest of the editor calls by name (GenerateID, GetTevraDir, PoolString, the
// program's table cache). The owner installs its object for its own lifetime with a
// ProgramOwned<T>::Scope; where no owner is (a test that makes model objects without the
// application), a default object serves.
#pragma once

namespace tevra {

template <typename T>
class ProgramOwned {
public:
    // The installed object, or the default one.
    static T& Current() { return installed() != nullptr ? *installed() : fallback(); }

    // Installs `owned` (not owned here) while the scope lives; the one installed before comes back.
    class Scope {
    public:
        explicit Scope(T& owned) : previous_(installed()) { installed() = &owned; }
        ~Scope() { installed() = previous_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        T* previous_;
    };

private:
    static T*& installed()
    {
        static T* current = nullptr;
        return current;
    }
    static T& fallback()
    {
        static T defaults;
        return defaults;
    }
};

} // namespace tevra
