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
    <message id="Task not started reason (two)">
        <source>%1 did not start: %2</source>
        <translation>Не удалось запустить «%1»: %2</translation>
    </message>
    <message id="app info-The application is currently unavailable.">
        <source>The application is currently unavailable.</source>
        <translation>Приложение сейчас недоступно.</translation>
    </message>
    <message id="app info-You do not have access to the application functionality.">
        <source>You do not have access to the application functionality.</source>
        <translation>У вас нет доступа к функциям приложения.</translation>
    </message>
    <message id="appInfo-file interceptor configuring error">
        <source>file interceptor configuring error</source>
        <translation>ошибка настройки перехватчика файловых операций</translation>
    </message>
    <message id="appInfo-file interceptor driver error">
        <source>file interceptor driver error</source>
        <translation>ошибка драйвера перехватчика файловых операций</translation>
    </message>
    <message id="appInfo-internal issue">
        <source>internal issue</source>
        <translation>внутренняя ошибка</translation>
    </message>
    <message id="appInfo-network interceptor driver error">
        <source>network interceptor driver error</source>
        <translation>ошибка драйвера сетевого перехватчика</translation>
    </message>
    <message id="appInfo-network services error">
        <source>network services error</source>
        <translation>ошибка сетевых служб</translation>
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
    <message id="datetime-format-second">
        <source>%m/%d/%Y %I:%M:%S %p</source>
        <translation>%d.%m.%Y г. %H:%M:%S</translation>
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
    <message id="popup-Custom scan completed">
        <source>Custom scan completed</source>
        <translation>Выборочная проверка завершена</translation>
    </message>
    <message id="popup-Failed to start task">
        <source>Failed to start task</source>
        <translation>Не удалось запустить задачу</translation>
    </message>
    <message id="popup-No threats found.">
        <source>No threats found.</source>
        <translation>Угроз не обнаружено.</translation>
    </message>
    <message id="popup-Open reports">
        <source>Open reports</source>
        <translation>Открыть отчеты</translation>
    </message>
    <message id="popup-Open task reports">
        <source>Open task reports</source>
        <translation>Открыть отчеты задачи</translation>
    </message>
    <message id="popup-n threats found (formatted)" numerus="yes">
        <source>%n threats found</source>
        <translation>
            <numerusform>Обнаружена %n угроза</numerusform>
            <numerusform>Обнаружено %n угрозы</numerusform>
            <numerusform>Обнаружено %n угроз</numerusform>
        </translation>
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
