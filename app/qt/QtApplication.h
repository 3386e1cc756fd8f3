#pragma once

#include <WindowSystem.h>

#include <QObject>

// The application's peer on Qt Widgets: the program's name, icon, font and style, the roles that
// screen readers are told of its windows, Qt's event loop, and the exit signals of a Linux session.
class QtApplication : public QObject, public ApplicationPeer
{
public:
    QtApplication(ApplicationEvents &application, const std::string &title);
    ~QtApplication() override;

    void RunLoop() override;
    void ExitLoop() override;
    void PostQuitRequest() override;

protected:
    bool event(QEvent *event) override;

private:
    ApplicationEvents &application;
};
