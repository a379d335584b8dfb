#include "register/NoteRelateExtListener.h"

#include "db/AdoConnection.h"
#include "note/NotePartNameListeners.h"

void AddNoteRelateExtListener() {
    CNotePartNameListeners::Add(
        {"CN_NoteRelateExt",
         [](CAdoConnection& c, const QString& note, const QString& from, const QString& to) {
             return c.Execute("UPDATE CN_NoteRelateExt SET PartName=? WHERE NoteID=? AND PartName=?",
                              {to, note, from});
         },
         // A field mapped to a part that is gone would fill nothing and read nothing.
         [](CAdoConnection& c, const QString& note, const QString& part) {
             return c.Execute("DELETE FROM CN_NoteRelateExt WHERE NoteID=? AND PartName=?", {note, part});
         }});
}
