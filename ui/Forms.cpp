/*
 * Fills the global form pointers through which Form1's menu handlers reach the other two windows.
 */
#include "Forms.h"

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

#include <TApplication.h>

void CreateForms(TApplication &application)
{
    application.CreateForm(Form1);
    application.CreateForm(Form2);
    application.CreateForm(Form3);
}
