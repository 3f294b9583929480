<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en_US">
<context>
    <name></name>
    <message id="Exit">
        <source>Exit</source>
        <translation>Выход</translation>
    </message>
    <message id="Not-localized-application-name">
        <source>Orvane Mivo %1</source>
        <translation>Orvane Mivo %1</translation>
    </message>
    <message id="Not-localized-organization-name">
        <source>Orvane</source>
        <translation>Orvane</translation>
    </message>
    <message id="app info-The application is currently unavailable.">
        <source>The application is currently unavailable.</source>
        <translation>Приложение сейчас недоступно.</translation>
    </message>
    <message id="app info-You do not have access to the application functionality.">
        <source>You do not have access to the application functionality.</source>
        <translation>У вас нет доступа к функциям приложения.</translation>
    </message>
    <message id="button-Reports">
        <source>Reports</source>
        <translation>Отчеты</translation>
    </message>
    <message id="button-Settings">
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
    <message id="button-Storage">
        <source>Storage</source>
        <translation>Хранилище</translation>
    </message>
    <message id="button-Support">
        <source>Support</source>
        <translation>Поддержка</translation>
    </message>
    <message id="info tab-Scan">
        <source>Scan</source>
        <translation>Проверка</translation>
    </message>
    <message id="info tab-Update">
        <source>Update</source>
        <translation>Обновление</translation>
    </message>
    <message id="localized-application-name">
        <source>Orvane Mivo %1</source>
        <translation>Orvane Mivo %1</translation>
    </message>
    <message id="task-description-days-ago" numerus="yes">
        <source>%n days ago</source>
        <translation>
            <numerusform>%n день назад</numerusform>
            <numerusform>%n дня назад</numerusform>
            <numerusform>%n дней назад</numerusform>
        </translation>
    </message>
    <message id="task-description-hours-ago" numerus="yes">
        <source>%n hours ago</source>
        <translation>
            <numerusform>%n час назад</numerusform>
            <numerusform>%n часа назад</numerusform>
            <numerusform>%n часов назад</numerusform>
        </translation>
    </message>
    <message id="task-description-less-than-a-minute-ago">
        <source>less than a minute ago</source>
        <translation>менее минуты назад</translation>
    </message>
    <message id="task-description-minutes-ago" numerus="yes">
        <source>%n minutes ago</source>
        <translation>
            <numerusform>%n минуту назад</numerusform>
            <numerusform>%n минуты назад</numerusform>
            <numerusform>%n минут назад</numerusform>
        </translation>
    </message>
</context>
</TS>
