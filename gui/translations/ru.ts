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
    <!-- The protection center: its issues, page and buttons. -->
    <message id="protectionCenter-Databases are not loaded">
        <source>Databases are not loaded</source>
        <translation>Базы не загружены</translation>
    </message>
    <message id="protectionCenter-Databases are not loaded description">
        <source>Without databases the application cannot protect the device. Start the update to load them.</source>
        <translation>Без баз приложение не может защищать устройство. Запустите обновление, чтобы загрузить их.</translation>
    </message>
    <message id="protectionCenter-Databases are out of date">
        <source>Databases are out of date</source>
        <translation>Базы устарели</translation>
    </message>
    <message id="protectionCenter-Databases are out of date description">
        <source>The databases have not been updated for a long time. Start the update to get the latest ones.</source>
        <translation>Базы давно не обновлялись. Запустите обновление, чтобы получить последние базы.</translation>
    </message>
    <message id="protectionCenter-Databases are totally out of date">
        <source>Databases are totally out of date</source>
        <translation>Базы сильно устарели</translation>
    </message>
    <message id="protectionCenter-Databases are totally out of date description">
        <source>The databases are too old to protect the device reliably. Start the update now.</source>
        <translation>Базы слишком старые для надежной защиты устройства. Запустите обновление сейчас.</translation>
    </message>
    <message id="protectionCenter-Protection is disabled">
        <source>File threat protection is off</source>
        <translation>Защита от файловых угроз выключена</translation>
    </message>
    <message id="protectionCenter-Protection is disabled description">
        <source>Files are not scanned when they are opened or changed. Enable file threat protection.</source>
        <translation>Файлы не проверяются при открытии и изменении. Включите защиту от файловых угроз.</translation>
    </message>
    <message id="protectionCenter-Full scan was never started">
        <source>A full scan has never been run</source>
        <translation>Полная проверка ни разу не запускалась</translation>
    </message>
    <message id="protectionCenter-Full scan was never started description">
        <source>Scan the whole device to find threats that got onto it before protection was on.</source>
        <translation>Проверьте все устройство, чтобы найти угрозы, попавшие на него до включения защиты.</translation>
    </message>
    <message id="protectionCenter-Storage size limit almost reached">
        <source>The storage is almost full</source>
        <translation>Хранилище почти заполнено</translation>
    </message>
    <message id="protectionCenter-Storage size limit description">
        <source>The backup storage holds more than 80% of its size limit. Remove the objects you no longer need.</source>
        <translation>Резервное хранилище заполнено более чем на 80% от своего предела. Удалите объекты, которые больше не нужны.</translation>
    </message>
    <message id="protectionCenter-Patch is ready to install">
        <source>An application patch is ready to install</source>
        <translation>Исправление приложения готово к установке</translation>
    </message>
    <message id="protectionCenter-Patch is ready to install description">
        <source>A patch of the application has been downloaded and will be installed when the application restarts.</source>
        <translation>Исправление приложения загружено и будет установлено при перезапуске приложения.</translation>
    </message>
    <message id="protectionCenter-Restart is required">
        <source>A restart of the computer is required</source>
        <translation>Требуется перезагрузка компьютера</translation>
    </message>
    <message id="protectionCenter-Restart is required description">
        <source>Restart the computer to finish installing the update.</source>
        <translation>Перезагрузите компьютер, чтобы завершить установку обновления.</translation>
    </message>
    <message id="protectionCenter-Application restart is required">
        <source>A restart of the application is required</source>
        <translation>Требуется перезапуск приложения</translation>
    </message>
    <message id="protectionCenter-Application restart is required description">
        <source>Restart the application to finish installing the update.</source>
        <translation>Перезапустите приложение, чтобы завершить установку обновления.</translation>
    </message>
    <message id="protection center-There are no issues">
        <source>There are no issues</source>
        <translation>Проблем нет</translation>
    </message>
    <message id="protection center-starting...">
        <source>Starting...</source>
        <translation>Запуск...</translation>
    </message>
    <message id="header-Protection center">
        <source>Protection center</source>
        <translation>Центр защиты</translation>
    </message>
    <message id="link-go to Storage">
        <source>Go to Storage</source>
        <translation>Перейти в хранилище</translation>
    </message>
    <message id="button-Enable">
        <source>Enable</source>
        <translation>Включить</translation>
    </message>
    <message id="button-Start">
        <source>Start</source>
        <translation>Запустить</translation>
    </message>
    <message id="button-Stop">
        <source>Stop</source>
        <translation>Остановить</translation>
    </message>
    <message id="taskSummary-Running, started one">
        <source>Running, started %1</source>
        <translation>Выполняется, запущено %1</translation>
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
    <message id="appInfo-AVBases are not loaded">
        <source>Databases are not loaded</source>
        <translation>Базы не загружены</translation>
    </message>
    <message id="appInfo-AVBases are out of date">
        <source>Databases are out of date</source>
        <translation>Базы устарели</translation>
    </message>
    <message id="appInfo-AVBases are totally out of date">
        <source>Databases are totally out of date</source>
        <translation>Базы сильно устарели</translation>
    </message>
    <message id="appInfo-AVBases are up to date">
        <source>Databases are up to date</source>
        <translation>Базы актуальны</translation>
    </message>
    <message id="appInfo-Last scan one">
        <source>Last scan: %1</source>
        <translation>Последняя проверка: %1</translation>
    </message>
    <message id="appInfo-Last update one">
        <source>Last update: %1</source>
        <translation>Последнее обновление: %1</translation>
    </message>
    <message id="appInfo-Never run">
        <source>Never run</source>
        <translation>Еще не выполнялось</translation>
    </message>
    <message id="appInfo-Protection reduced">
        <source>Protection is reduced</source>
        <translation>Защита ослаблена</translation>
    </message>
    <message id="appInfo-Running, started one">
        <source>Running, started %1</source>
        <translation>Выполняется, запущено %1</translation>
    </message>
    <message id="appInfo-Your device is in danger">
        <source>Your device is in danger</source>
        <translation>Ваше устройство в опасности</translation>
    </message>
    <message id="appInfo-Your device is protected well">
        <source>Your device is well protected</source>
        <translation>Ваше устройство надежно защищено</translation>
    </message>
    <message id="appInfo-n recommendations" numerus="yes">
        <source>
%n recommendations</source>
        <translation>
            <numerusform>
%n рекомендация</numerusform>
            <numerusform>
%n рекомендации</numerusform>
            <numerusform>
%n рекомендаций</numerusform>
        </translation>
    </message>
    <message id="appInfo-n threats" numerus="yes">
        <source>
%n threats</source>
        <translation>
            <numerusform>
%n угроза</numerusform>
            <numerusform>
%n угрозы</numerusform>
            <numerusform>
%n угроз</numerusform>
        </translation>
    </message>
    <message id="appInfo-n warnings" numerus="yes">
        <source>
%n warnings</source>
        <translation>
            <numerusform>
%n предупреждение</numerusform>
            <numerusform>
%n предупреждения</numerusform>
            <numerusform>
%n предупреждений</numerusform>
        </translation>
    </message>
    <message id="appInfo-unknown">
        <source>unknown</source>
        <translation>неизвестно</translation>
    </message>
    <message id="datetime-format-day">
        <source>%m/%d/%Y</source>
        <translation>%d.%m.%Y г.</translation>
    </message>
    <message id="datetime-format-min">
        <source>%m/%d/%Y %I:%M %p</source>
        <translation>%d.%m.%Y г. %H:%M</translation>
    </message>
    <message id="reports-Access process ID:">
        <source>Access process ID:</source>
        <translation>Идентификатор процесса доступа:</translation>
    </message>
    <message id="reports-Access to the website allowed">
        <source>Access to the website allowed</source>
        <translation>Доступ к веб-сайту разрешен</translation>
    </message>
    <message id="reports-Access to the website blocked">
        <source>Access to the website blocked</source>
        <translation>Доступ к веб-сайту заблокирован</translation>
    </message>
    <message id="reports-Access unique process ID:">
        <source>Access unique process ID:</source>
        <translation>Уникальный идентификатор процесса доступа:</translation>
    </message>
    <message id="reports-Adultware">
        <source>Adultware</source>
        <translation>Программа для взрослых</translation>
    </message>
    <message id="reports-Adware">
        <source>Adware</source>
        <translation>Рекламная программа</translation>
    </message>
    <message id="reports-Agreement acceptance accepted">
        <source>Accepted</source>
        <translation>Принято</translation>
    </message>
    <message id="reports-Agreement acceptance denied">
        <source>Denied</source>
        <translation>Отклонено</translation>
    </message>
    <message id="reports-Already processed">
        <source>Already processed</source>
        <translation>Уже обработан</translation>
    </message>
    <message id="reports-Anti-Varlok">
        <source>Anti-Varlok</source>
        <translation>Анти-Варлок</translation>
    </message>
    <message id="reports-Application">
        <source>Application</source>
        <translation>Приложение</translation>
    </message>
    <message id="reports-Application Control">
        <source>Application Control</source>
        <translation>Контроль программ</translation>
    </message>
    <message id="reports-Application locale change error">
        <source>Application locale change error</source>
        <translation>Ошибка смены языка приложения</translation>
    </message>
    <message id="reports-Application module update installed">
        <source>Application module update installed</source>
        <translation>Установлено обновление модуля приложения</translation>
    </message>
    <message id="reports-Application restart is required">
        <source>Application restart is required</source>
        <translation>Требуется перезапуск приложения</translation>
    </message>
    <message id="reports-Application started">
        <source>Application started</source>
        <translation>Приложение запущено</translation>
    </message>
    <message id="reports-Application startup allowed">
        <source>Application startup allowed</source>
        <translation>Запуск программы разрешен</translation>
    </message>
    <message id="reports-Application startup allowed in test mode">
        <source>Application startup allowed in test mode</source>
        <translation>Запуск программы разрешен в тестовом режиме</translation>
    </message>
    <message id="reports-Application startup blocked">
        <source>Application startup blocked</source>
        <translation>Запуск программы заблокирован</translation>
    </message>
    <message id="reports-Application startup blocked in test mode">
        <source>Application startup blocked in test mode</source>
        <translation>Запуск программы заблокирован в тестовом режиме</translation>
    </message>
    <message id="reports-Application stopped">
        <source>Application stopped</source>
        <translation>Приложение остановлено</translation>
    </message>
    <message id="reports-Application update downloaded">
        <source>Application update downloaded</source>
        <translation>Обновление приложения загружено</translation>
    </message>
    <message id="reports-Application update install error">
        <source>Application update install error</source>
        <translation>Ошибка установки обновления приложения</translation>
    </message>
    <message id="reports-Application update installed">
        <source>Application update installed</source>
        <translation>Обновление приложения установлено</translation>
    </message>
    <message id="reports-Application update rollback completed">
        <source>Application update rollback completed</source>
        <translation>Откат обновления приложения выполнен</translation>
    </message>
    <message id="reports-Application update rollback error">
        <source>Application update rollback error</source>
        <translation>Ошибка отката обновления приложения</translation>
    </message>
    <message id="reports-April">
        <source>April</source>
        <translation>Апрель</translation>
    </message>
    <message id="reports-August">
        <source>August</source>
        <translation>Август</translation>
    </message>
    <message id="reports-Baseline has been successfully built">
        <source>Baseline has been successfully built</source>
        <translation>Эталонное состояние успешно построено</translation>
    </message>
    <message id="reports-Behavior Detection">
        <source>Behavior Detection</source>
        <translation>Анализ поведения</translation>
    </message>
    <message id="reports-Bluetooth">
        <source>Bluetooth</source>
        <translation>Устройство Bluetooth</translation>
    </message>
    <message id="reports-Cancelled">
        <source>Cancelled</source>
        <translation>Отменено</translation>
    </message>
    <message id="reports-Cannot back up">
        <source>Cannot back up</source>
        <translation>Не удалось создать резервную копию</translation>
    </message>
    <message id="reports-Cannot copy">
        <source>Cannot copy</source>
        <translation>Не удалось скопировать</translation>
    </message>
    <message id="reports-Cannot import previous version settings">
        <source>Cannot import previous version settings</source>
        <translation>Не удалось импортировать параметры предыдущей версии</translation>
    </message>
    <message id="reports-Certificate status:">
        <source>Certificate status:</source>
        <translation>Статус сертификата:</translation>
    </message>
    <message id="reports-Container ID:">
        <source>Container ID:</source>
        <translation>Идентификатор контейнера:</translation>
    </message>
    <message id="reports-Container name:">
        <source>Container name:</source>
        <translation>Имя контейнера:</translation>
    </message>
    <message id="reports-Container settings changed">
        <source>Container settings changed</source>
        <translation>Изменены параметры контейнера</translation>
    </message>
    <message id="reports-Container skipped">
        <source>Container skipped</source>
        <translation>Контейнер пропущен</translation>
    </message>
    <message id="reports-Container stopped">
        <source>Container stopped</source>
        <translation>Контейнер остановлен</translation>
    </message>
    <message id="reports-Container volume:">
        <source>Container volume:</source>
        <translation>Том контейнера:</translation>
    </message>
    <message id="reports-Corrupted object">
        <source>Corrupted object</source>
        <translation>Поврежденный объект</translation>
    </message>
    <message id="reports-Critical areas scan">
        <source>Critical areas scan</source>
        <translation>Проверка важных областей</translation>
    </message>
    <message id="reports-Critical system object">
        <source>Critical system object</source>
        <translation>Критический системный объект</translation>
    </message>
    <message id="reports-Cryptor name:">
        <source>Cryptor name:</source>
        <translation>Имя шифровальщика:</translation>
    </message>
    <message id="reports-Current task state:">
        <source>Current task state:</source>
        <translation>Текущее состояние задачи:</translation>
    </message>
    <message id="reports-Custom scan">
        <source>Custom scan</source>
        <translation>Выборочная проверка</translation>
    </message>
    <message id="reports-Dangerous link opened">
        <source>Dangerous link opened</source>
        <translation>Открыта опасная ссылка</translation>
    </message>
    <message id="reports-Database corrupted">
        <source>Database corrupted</source>
        <translation>База повреждена</translation>
    </message>
    <message id="reports-Database date:">
        <source>Database date:</source>
        <translation>Дата баз:</translation>
    </message>
    <message id="reports-Database integrity check failed">
        <source>Database integrity check failed</source>
        <translation>Проверка целостности баз не пройдена</translation>
    </message>
    <message id="reports-Database integrity check passed">
        <source>Database integrity check passed</source>
        <translation>Проверка целостности баз пройдена</translation>
    </message>
    <message id="reports-Database records count:">
        <source>Database records count:</source>
        <translation>Количество записей в базах:</translation>
    </message>
    <message id="reports-Database release date:">
        <source>Database release date:</source>
        <translation>Дата выпуска баз:</translation>
    </message>
    <message id="reports-Database rollback completed">
        <source>Database rollback completed</source>
        <translation>Откат баз выполнен</translation>
    </message>
    <message id="reports-Database update time:">
        <source>Database update time:</source>
        <translation>Время обновления баз:</translation>
    </message>
    <message id="reports-Database update timestamp:">
        <source>Database update timestamp:</source>
        <translation>Метка времени обновления баз:</translation>
    </message>
    <message id="reports-Database updated">
        <source>Database updated</source>
        <translation>Базы обновлены</translation>
    </message>
    <message id="reports-Databases are obsolete">
        <source>Databases are obsolete</source>
        <translation>Базы сильно устарели</translation>
    </message>
    <message id="reports-Databases are out of date">
        <source>Databases are out of date</source>
        <translation>Базы устарели</translation>
    </message>
    <message id="reports-Databases have been applied">
        <source>Databases have been applied</source>
        <translation>Базы применены</translation>
    </message>
    <message id="reports-Databases have been attached">
        <source>Databases have been attached</source>
        <translation>Базы подключены</translation>
    </message>
    <message id="reports-Databases rollback error">
        <source>Database rollback error</source>
        <translation>Ошибка отката баз</translation>
    </message>
    <message id="reports-Databases up to date">
        <source>Databases up to date</source>
        <translation>Базы актуальны</translation>
    </message>
    <message id="reports-Date:">
        <source>Date:</source>
        <translation>Дата:</translation>
    </message>
    <message id="reports-December">
        <source>December</source>
        <translation>Декабрь</translation>
    </message>
    <message id="reports-Detect certainty:">
        <source>Detection certainty:</source>
        <translation>Степень достоверности:</translation>
    </message>
    <message id="reports-Detect name:">
        <source>Detection name:</source>
        <translation>Название обнаруженного объекта:</translation>
    </message>
    <message id="reports-Detect source:">
        <source>Detection source:</source>
        <translation>Источник обнаружения:</translation>
    </message>
    <message id="reports-Detect type:">
        <source>Detection type:</source>
        <translation>Тип обнаруженного объекта:</translation>
    </message>
    <message id="reports-Detection method:">
        <source>Detection method:</source>
        <translation>Метод обнаружения:</translation>
    </message>
    <message id="reports-Device Control">
        <source>Device Control</source>
        <translation>Контроль устройств</translation>
    </message>
    <message id="reports-Device Id:">
        <source>Device ID:</source>
        <translation>Идентификатор устройства:</translation>
    </message>
    <message id="reports-Device blocked">
        <source>Device blocked</source>
        <translation>Устройство заблокировано</translation>
    </message>
    <message id="reports-Device blocked in test mode">
        <source>Device blocked in test mode</source>
        <translation>Устройство заблокировано в тестовом режиме</translation>
    </message>
    <message id="reports-Device class:">
        <source>Device class:</source>
        <translation>Класс устройства:</translation>
    </message>
    <message id="reports-Device connected">
        <source>Device connected</source>
        <translation>Устройство подключено</translation>
    </message>
    <message id="reports-Device disconnected">
        <source>Device disconnected</source>
        <translation>Устройство отключено</translation>
    </message>
    <message id="reports-Device name:">
        <source>Device name:</source>
        <translation>Имя устройства:</translation>
    </message>
    <message id="reports-Device not ready">
        <source>Device not ready</source>
        <translation>Устройство не готово</translation>
    </message>
    <message id="reports-Device on parallel port">
        <source>Device on parallel port</source>
        <translation>Устройство на параллельном порту</translation>
    </message>
    <message id="reports-Device on serial port">
        <source>Device on serial port</source>
        <translation>Устройство на последовательном порту</translation>
    </message>
    <message id="reports-Device path:">
        <source>Device path:</source>
        <translation>Путь к устройству:</translation>
    </message>
    <message id="reports-Device state changed">
        <source>Device state changed</source>
        <translation>Изменилось состояние устройства</translation>
    </message>
    <message id="reports-Device unblocked">
        <source>Device unblocked</source>
        <translation>Устройство разблокировано</translation>
    </message>
    <message id="reports-Device unblocked in test mode">
        <source>Device unblocked in test mode</source>
        <translation>Устройство разблокировано в тестовом режиме</translation>
    </message>
    <message id="reports-Directory">
        <source>Directory</source>
        <translation>Каталог</translation>
    </message>
    <message id="reports-Domain auto excluded">
        <source>Domain auto excluded</source>
        <translation>Домен автоматически добавлен в исключения</translation>
    </message>
    <message id="reports-Domain:">
        <source>Domain:</source>
        <translation>Домен:</translation>
    </message>
    <message id="reports-Downloading file">
        <source>Downloading file</source>
        <translation>Загрузка файла</translation>
    </message>
    <message id="reports-Email attachment">
        <source>Email attachment</source>
        <translation>Вложение электронного письма</translation>
    </message>
    <message id="reports-Email message">
        <source>Email message</source>
        <translation>Электронное письмо</translation>
    </message>
    <message id="reports-Email message body">
        <source>Email message body</source>
        <translation>Текст электронного письма</translation>
    </message>
    <message id="reports-Encrypted object">
        <source>Encrypted object</source>
        <translation>Зашифрованный объект</translation>
    </message>
    <message id="reports-Encryption detected">
        <source>Encryption detected</source>
        <translation>Обнаружено шифрование</translation>
    </message>
    <message id="reports-Engine unavailable">
        <source>Engine unavailable</source>
        <translation>Модуль проверки недоступен</translation>
    </message>
    <message id="reports-Error adding object to Storage">
        <source>Error adding object to Storage</source>
        <translation>Ошибка помещения объекта в хранилище</translation>
    </message>
    <message id="reports-Error downloading module">
        <source>Error downloading module</source>
        <translation>Ошибка загрузки модуля</translation>
    </message>
    <message id="reports-Error occurred during update">
        <source>Error occurred during update</source>
        <translation>Во время обновления произошла ошибка</translation>
    </message>
    <message id="reports-Error:">
        <source>Error:</source>
        <translation>Ошибка:</translation>
    </message>
    <message id="reports-Execution result:">
        <source>Execution result:</source>
        <translation>Результат выполнения:</translation>
    </message>
    <message id="reports-Expiration date:">
        <source>Expiration date:</source>
        <translation>Срок действия:</translation>
    </message>
    <message id="reports-Extra rule:">
        <source>Extra rule:</source>
        <translation>Лишнее правило:</translation>
    </message>
    <message id="reports-February">
        <source>February</source>
        <translation>Февраль</translation>
    </message>
    <message id="reports-File">
        <source>File</source>
        <translation>Файл</translation>
    </message>
    <message id="reports-File Integrity Monitoring">
        <source>File Integrity Monitoring</source>
        <translation>Мониторинг целостности файлов</translation>
    </message>
    <message id="reports-File Threat Protection">
        <source>File Threat Protection</source>
        <translation>Защита от файловых угроз</translation>
    </message>
    <message id="reports-File hash:">
        <source>File hash:</source>
        <translation>Хеш файла:</translation>
    </message>
    <message id="reports-File integrity cannot be checked">
        <source>File integrity cannot be checked</source>
        <translation>Не удается проверить целостность файла</translation>
    </message>
    <message id="reports-File integrity is ok">
        <source>File integrity is OK</source>
        <translation>Целостность файла не нарушена</translation>
    </message>
    <message id="reports-File integrity monitoring alarm">
        <source>File integrity monitoring alarm</source>
        <translation>Сигнал мониторинга целостности файлов</translation>
    </message>
    <message id="reports-File integrity monitoring error reason:">
        <source>File integrity monitoring error reason:</source>
        <translation>Причина ошибки мониторинга целостности файлов:</translation>
    </message>
    <message id="reports-File integrity monitoring rule ID:">
        <source>File integrity monitoring rule ID:</source>
        <translation>Идентификатор правила мониторинга целостности файлов:</translation>
    </message>
    <message id="reports-File integrity monitoring rule alarm overflow">
        <source>File integrity monitoring rule alarm overflow</source>
        <translation>Превышено число сигналов правила мониторинга целостности файлов</translation>
    </message>
    <message id="reports-File modification type:">
        <source>File modification type:</source>
        <translation>Тип изменения файла:</translation>
    </message>
    <message id="reports-File object type:">
        <source>File object type:</source>
        <translation>Тип файлового объекта:</translation>
    </message>
    <message id="reports-File owner ID:">
        <source>File owner ID:</source>
        <translation>Идентификатор владельца файла:</translation>
    </message>
    <message id="reports-File owner:">
        <source>File owner:</source>
        <translation>Владелец файла:</translation>
    </message>
    <message id="reports-File updated">
        <source>File updated</source>
        <translation>Файл обновлен</translation>
    </message>
    <message id="reports-File:">
        <source>File:</source>
        <translation>Файл:</translation>
    </message>
    <message id="reports-Firewall Management">
        <source>Firewall Management</source>
        <translation>Управление сетевым экраном</translation>
    </message>
    <message id="reports-Fleet Console">
        <source>Fleet Console</source>
        <translation>Fleet Console</translation>
    </message>
    <message id="reports-Floppy drive">
        <source>Floppy drive</source>
        <translation>Дисковод гибких дисков</translation>
    </message>
    <message id="reports-Friday">
        <source>Friday</source>
        <translation>Пятница</translation>
    </message>
    <message id="reports-General settings changed">
        <source>General settings changed</source>
        <translation>Изменены общие параметры</translation>
    </message>
    <message id="reports-Hard drive">
        <source>Hard drive</source>
        <translation>Жесткий диск</translation>
    </message>
    <message id="reports-Has excluded name constraint">
        <source>Has excluded name constraint</source>
        <translation>Содержит исключенное ограничение имен</translation>
    </message>
    <message id="reports-Has not defined name constraint">
        <source>Has not defined name constraint</source>
        <translation>Содержит неопределенное ограничение имен</translation>
    </message>
    <message id="reports-Has not permitted name constraint">
        <source>Has not permitted name constraint</source>
        <translation>Содержит неразрешенное ограничение имен</translation>
    </message>
    <message id="reports-Has not supported name constraint">
        <source>Has not supported name constraint</source>
        <translation>Содержит неподдерживаемое ограничение имен</translation>
    </message>
    <message id="reports-Host blocked">
        <source>Host blocked</source>
        <translation>Узел заблокирован</translation>
    </message>
    <message id="reports-Host name:">
        <source>Host name:</source>
        <translation>Имя узла:</translation>
    </message>
    <message id="reports-Host not blocked">
        <source>Host not blocked</source>
        <translation>Узел не заблокирован</translation>
    </message>
    <message id="reports-Host unblocked">
        <source>Host unblocked</source>
        <translation>Узел разблокирован</translation>
    </message>
    <message id="reports-Ignore">
        <source>Ignore</source>
        <translation>Пропускать</translation>
    </message>
    <message id="reports-Illegal update">
        <source>Illegal update</source>
        <translation>Недопустимое обновление</translation>
    </message>
    <message id="reports-Image ID:">
        <source>Image ID:</source>
        <translation>Идентификатор образа:</translation>
    </message>
    <message id="reports-Image deleted">
        <source>Image deleted</source>
        <translation>Образ удален</translation>
    </message>
    <message id="reports-Image name:">
        <source>Image name:</source>
        <translation>Имя образа:</translation>
    </message>
    <message id="reports-Image skipped">
        <source>Image skipped</source>
        <translation>Образ пропущен</translation>
    </message>
    <message id="reports-Image type:">
        <source>Image type:</source>
        <translation>Тип образа:</translation>
    </message>
    <message id="reports-Imaging device">
        <source>Imaging device</source>
        <translation>Устройство обработки изображений</translation>
    </message>
    <message id="reports-Improperly time nested">
        <source>Improperly time-nested</source>
        <translation>Нарушена вложенность сроков действия</translation>
    </message>
    <message id="reports-Incomplete chain">
        <source>Incomplete chain</source>
        <translation>Неполная цепочка</translation>
    </message>
    <message id="reports-Information:">
        <source>Information:</source>
        <translation>Сведения:</translation>
    </message>
    <message id="reports-Input device">
        <source>Input device</source>
        <translation>Устройство ввода</translation>
    </message>
    <message id="reports-Integrity check failed">
        <source>Integrity check failed</source>
        <translation>Проверка целостности не пройдена</translation>
    </message>
    <message id="reports-Interception driver error">
        <source>Interception driver error</source>
        <translation>Ошибка драйвера перехвата</translation>
    </message>
    <message id="reports-Internal error">
        <source>Internal error</source>
        <translation>Внутренняя ошибка</translation>
    </message>
    <message id="reports-Internal settings error">
        <source>Internal settings error</source>
        <translation>Ошибка внутренних параметров</translation>
    </message>
    <message id="reports-Internet protocol:">
        <source>Internet protocol:</source>
        <translation>Интернет-протокол:</translation>
    </message>
    <message id="reports-Invalid expiration date">
        <source>Invalid expiration date</source>
        <translation>Недопустимый срок действия</translation>
    </message>
    <message id="reports-Invalid extension">
        <source>Invalid extension</source>
        <translation>Недопустимое расширение</translation>
    </message>
    <message id="reports-Invalid name">
        <source>Invalid name</source>
        <translation>Недопустимое имя</translation>
    </message>
    <message id="reports-Invalid name constraints">
        <source>Invalid name constraints</source>
        <translation>Недопустимые ограничения имен</translation>
    </message>
    <message id="reports-Invalid policy constraints">
        <source>Invalid policy constraints</source>
        <translation>Недопустимые ограничения политики</translation>
    </message>
    <message id="reports-Invalid signature">
        <source>Invalid signature</source>
        <translation>Недействительная подпись</translation>
    </message>
    <message id="reports-Invalid to issue others">
        <source>Invalid to issue others</source>
        <translation>Не может выпускать другие сертификаты</translation>
    </message>
    <message id="reports-Invalid usage">
        <source>Invalid usage</source>
        <translation>Недопустимое использование</translation>
    </message>
    <message id="reports-Issuer:">
        <source>Issuer:</source>
        <translation>Издатель:</translation>
    </message>
    <message id="reports-Item Id:">
        <source>Item ID:</source>
        <translation>Идентификатор элемента:</translation>
    </message>
    <message id="reports-January">
        <source>January</source>
        <translation>Январь</translation>
    </message>
    <message id="reports-July">
        <source>July</source>
        <translation>Июль</translation>
    </message>
    <message id="reports-June">
        <source>June</source>
        <translation>Июнь</translation>
    </message>
    <message id="reports-Last access time:">
        <source>Last access time:</source>
        <translation>Время последнего доступа:</translation>
    </message>
    <message id="reports-Last modification time:">
        <source>Last modification time:</source>
        <translation>Время последнего изменения:</translation>
    </message>
    <message id="reports-Last status change time:">
        <source>Last status change time:</source>
        <translation>Время последнего изменения статуса:</translation>
    </message>
    <message id="reports-Link count:">
        <source>Link count:</source>
        <translation>Число ссылок:</translation>
    </message>
    <message id="reports-Local IP address:">
        <source>Local IP address:</source>
        <translation>Локальный IP-адрес:</translation>
    </message>
    <message id="reports-Local port:">
        <source>Local port:</source>
        <translation>Локальный порт:</translation>
    </message>
    <message id="reports-Locked">
        <source>Locked</source>
        <translation>Заблокирован</translation>
    </message>
    <message id="reports-Logical drive">
        <source>Logical drive</source>
        <translation>Логический диск</translation>
    </message>
    <message id="reports-MD5 hash:">
        <source>MD5 hash:</source>
        <translation>Хеш MD5:</translation>
    </message>
    <message id="reports-MDR blob installed">
        <source>MDR blob installed</source>
        <translation>Пакет MDR установлен</translation>
    </message>
    <message id="reports-MDR blob uninstalled">
        <source>MDR blob uninstalled</source>
        <translation>Пакет MDR удален</translation>
    </message>
    <message id="reports-MDR status changed">
        <source>MDR status changed</source>
        <translation>Изменился статус MDR</translation>
    </message>
    <message id="reports-MDR status:">
        <source>MDR status:</source>
        <translation>Статус MDR:</translation>
    </message>
    <message id="reports-MDR tenant ID:">
        <source>MDR tenant ID:</source>
        <translation>Идентификатор клиента MDR:</translation>
    </message>
    <message id="reports-MDR tenant changed">
        <source>MDR tenant changed</source>
        <translation>Изменился клиент MDR</translation>
    </message>
    <message id="reports-Malicious">
        <source>Malicious</source>
        <translation>Вредоносный</translation>
    </message>
    <message id="reports-Malware">
        <source>Malware</source>
        <translation>Вредоносная программа</translation>
    </message>
    <message id="reports-March">
        <source>March</source>
        <translation>Март</translation>
    </message>
    <message id="reports-Maximum Storage size has been reached">
        <source>Maximum Storage size has been reached</source>
        <translation>Достигнут максимальный размер хранилища</translation>
    </message>
    <message id="reports-May">
        <source>May</source>
        <translation>Май</translation>
    </message>
    <message id="reports-Memory module">
        <source>Memory module</source>
        <translation>Модуль в памяти</translation>
    </message>
    <message id="reports-Memory process">
        <source>Memory process</source>
        <translation>Процесс в памяти</translation>
    </message>
    <message id="reports-Missing rule:">
        <source>Missing rule:</source>
        <translation>Отсутствующее правило:</translation>
    </message>
    <message id="reports-Modem">
        <source>Modem</source>
        <translation>Модем</translation>
    </message>
    <message id="reports-Module downloaded">
        <source>Module downloaded</source>
        <translation>Модуль загружен</translation>
    </message>
    <message id="reports-Monday">
        <source>Monday</source>
        <translation>Понедельник</translation>
    </message>
    <message id="reports-Multifunctional device">
        <source>Multifunctional device</source>
        <translation>Многофункциональное устройство</translation>
    </message>
    <message id="reports-Name:">
        <source>Name:</source>
        <translation>Имя:</translation>
    </message>
    <message id="reports-Network Threat Protection">
        <source>Network Threat Protection</source>
        <translation>Защита от сетевых угроз</translation>
    </message>
    <message id="reports-Network activity allowed">
        <source>Network activity allowed</source>
        <translation>Сетевая активность разрешена</translation>
    </message>
    <message id="reports-Network activity blocked">
        <source>Network activity blocked</source>
        <translation>Сетевая активность заблокирована</translation>
    </message>
    <message id="reports-Network activity:">
        <source>Network activity:</source>
        <translation>Сетевая активность:</translation>
    </message>
    <message id="reports-Network adapter">
        <source>Network adapter</source>
        <translation>Сетевой адаптер</translation>
    </message>
    <message id="reports-Network attack action:">
        <source>Network attack action:</source>
        <translation>Действие при сетевой атаке:</translation>
    </message>
    <message id="reports-Network attack detected">
        <source>Network attack detected</source>
        <translation>Обнаружена сетевая атака</translation>
    </message>
    <message id="reports-Network services (SMB, NFS) not available">
        <source>Network services (SMB, NFS) not available</source>
        <translation>Сетевые службы (SMB, NFS) недоступны</translation>
    </message>
    <message id="reports-No issuance chain policy">
        <source>No issuance chain policy</source>
        <translation>Нет политики выпуска цепочки</translation>
    </message>
    <message id="reports-No permissions">
        <source>No permissions</source>
        <translation>Нет прав доступа</translation>
    </message>
    <message id="reports-Non curable">
        <source>Incurable</source>
        <translation>Неизлечимый</translation>
    </message>
    <message id="reports-None">
        <source>None</source>
        <translation>Нет</translation>
    </message>
    <message id="reports-Normal exit">
        <source>Normal exit</source>
        <translation>Обычное завершение</translation>
    </message>
    <message id="reports-Not disinfected reason:">
        <source>Not disinfected reason:</source>
        <translation>Причина, по которой объект не вылечен:</translation>
    </message>
    <message id="reports-Not overwritable">
        <source>Not overwritable</source>
        <translation>Запись невозможна</translation>
    </message>
    <message id="reports-November">
        <source>November</source>
        <translation>Ноябрь</translation>
    </message>
    <message id="reports-Object ID:">
        <source>Object ID:</source>
        <translation>Идентификатор объекта:</translation>
    </message>
    <message id="reports-Object access control attributes">
        <source>Object access control attributes</source>
        <translation>Атрибуты управления доступом к объекту</translation>
    </message>
    <message id="reports-Object accessed">
        <source>Object accessed</source>
        <translation>Обращение к объекту</translation>
    </message>
    <message id="reports-Object attributes">
        <source>Object attributes</source>
        <translation>Атрибуты объекта</translation>
    </message>
    <message id="reports-Object attributes:">
        <source>Object attributes:</source>
        <translation>Атрибуты объекта:</translation>
    </message>
    <message id="reports-Object closed after writing">
        <source>Object closed after writing</source>
        <translation>Объект закрыт после записи</translation>
    </message>
    <message id="reports-Object closed without writing">
        <source>Object closed without writing</source>
        <translation>Объект закрыт без записи</translation>
    </message>
    <message id="reports-Object content">
        <source>Object content</source>
        <translation>Содержимое объекта</translation>
    </message>
    <message id="reports-Object created">
        <source>Object created</source>
        <translation>Объект создан</translation>
    </message>
    <message id="reports-Object deleted">
        <source>Object deleted</source>
        <translation>Объект удален</translation>
    </message>
    <message id="reports-Object disinfected">
        <source>Object disinfected</source>
        <translation>Объект вылечен</translation>
    </message>
    <message id="reports-Object is added to Storage">
        <source>Object is added to Storage</source>
        <translation>Объект помещен в хранилище</translation>
    </message>
    <message id="reports-Object is being processed">
        <source>Object is being processed</source>
        <translation>Объект обрабатывается</translation>
    </message>
    <message id="reports-Object is deleted">
        <source>Object is deleted</source>
        <translation>Объект удален</translation>
    </message>
    <message id="reports-Object is processed">
        <source>Object is processed</source>
        <translation>Объект обработан</translation>
    </message>
    <message id="reports-Object moved">
        <source>Object moved</source>
        <translation>Объект перемещен</translation>
    </message>
    <message id="reports-Object moved from">
        <source>Object moved from</source>
        <translation>Объект перемещен из</translation>
    </message>
    <message id="reports-Object moved to">
        <source>Object moved to</source>
        <translation>Объект перемещен в</translation>
    </message>
    <message id="reports-Object name:">
        <source>Object name:</source>
        <translation>Имя объекта:</translation>
    </message>
    <message id="reports-Object not disinfected">
        <source>Object not disinfected</source>
        <translation>Объект не вылечен</translation>
    </message>
    <message id="reports-Object not found">
        <source>Object not found</source>
        <translation>Объект не найден</translation>
    </message>
    <message id="reports-Object not processed">
        <source>Object not processed</source>
        <translation>Объект не обработан</translation>
    </message>
    <message id="reports-Object opened">
        <source>Object opened</source>
        <translation>Объект открыт</translation>
    </message>
    <message id="reports-Object process error:">
        <source>Object process error:</source>
        <translation>Ошибка обработки объекта:</translation>
    </message>
    <message id="reports-Object removed from Storage">
        <source>Object removed from Storage</source>
        <translation>Объект удален из хранилища</translation>
    </message>
    <message id="reports-Object renamed">
        <source>Object renamed</source>
        <translation>Объект переименован</translation>
    </message>
    <message id="reports-Object restored from Storage">
        <source>Object restored from Storage</source>
        <translation>Объект восстановлен из хранилища</translation>
    </message>
    <message id="reports-Object size:">
        <source>Object size:</source>
        <translation>Размер объекта:</translation>
    </message>
    <message id="reports-Object type:">
        <source>Object type:</source>
        <translation>Тип объекта:</translation>
    </message>
    <message id="reports-Object will soon be removed from Storage">
        <source>Object will soon be removed from Storage</source>
        <translation>Объект скоро будет удален из хранилища</translation>
    </message>
    <message id="reports-October">
        <source>October</source>
        <translation>Октябрь</translation>
    </message>
    <message id="reports-On-demand scan task process changed">
        <source>On-demand scan task process changed</source>
        <translation>Изменился ход задачи проверки по требованию</translation>
    </message>
    <message id="reports-On-demand scan task was interrupted">
        <source>On-demand scan task was interrupted</source>
        <translation>Задача проверки по требованию прервана</translation>
    </message>
    <message id="reports-Operating system restart is required">
        <source>Operating system restart is required</source>
        <translation>Требуется перезагрузка операционной системы</translation>
    </message>
    <message id="reports-Optical drive">
        <source>Optical drive</source>
        <translation>Оптический привод</translation>
    </message>
    <message id="reports-Original name:">
        <source>Original name:</source>
        <translation>Исходное имя:</translation>
    </message>
    <message id="reports-Original path:">
        <source>Original path:</source>
        <translation>Исходный путь:</translation>
    </message>
    <message id="reports-Orvane Fleet Console policy not applied">
        <source>Orvane Fleet Console policy not applied</source>
        <translation>Политика Orvane Fleet Console не применена</translation>
    </message>
    <message id="reports-Orvane Fleet Console task:">
        <source>Orvane Fleet Console task:</source>
        <translation>Задача Orvane Fleet Console:</translation>
    </message>
    <message id="reports-Other">
        <source>Other</source>
        <translation>Другое</translation>
    </message>
    <message id="reports-Other object detected">
        <source>Other object detected</source>
        <translation>Обнаружен другой объект</translation>
    </message>
    <message id="reports-Out of space">
        <source>Out of space</source>
        <translation>Недостаточно места</translation>
    </message>
    <message id="reports-Owner group ID:">
        <source>Owner group ID:</source>
        <translation>Идентификатор группы владельца:</translation>
    </message>
    <message id="reports-Owner user ID:">
        <source>Owner user ID:</source>
        <translation>Идентификатор пользователя-владельца:</translation>
    </message>
    <message id="reports-Packed object detected">
        <source>Packed object detected</source>
        <translation>Обнаружен упакованный объект</translation>
    </message>
    <message id="reports-Packed object type:">
        <source>Packed object type:</source>
        <translation>Тип упакованного объекта:</translation>
    </message>
    <message id="reports-Packer:">
        <source>Packer:</source>
        <translation>Упаковщик:</translation>
    </message>
    <message id="reports-Packet rule index:">
        <source>Packet rule index:</source>
        <translation>Номер пакетного правила:</translation>
    </message>
    <message id="reports-Password protected archive detected">
        <source>Password protected archive detected</source>
        <translation>Обнаружен архив, защищенный паролем</translation>
    </message>
    <message id="reports-Password protected object">
        <source>Password protected object</source>
        <translation>Объект, защищенный паролем</translation>
    </message>
    <message id="reports-Path:">
        <source>Path:</source>
        <translation>Путь:</translation>
    </message>
    <message id="reports-Pausing">
        <source>Pausing</source>
        <translation>Приостанавливается</translation>
    </message>
    <message id="reports-Phishing web address">
        <source>Phishing web address</source>
        <translation>Фишинговый веб-адрес</translation>
    </message>
    <message id="reports-Phishing web address:">
        <source>Phishing web address:</source>
        <translation>Фишинговый веб-адрес:</translation>
    </message>
    <message id="reports-Phishing website detected">
        <source>Phishing website detected</source>
        <translation>Обнаружен фишинговый веб-сайт</translation>
    </message>
    <message id="reports-Phishing website skipped">
        <source>Phishing website skipped</source>
        <translation>Фишинговый веб-сайт пропущен</translation>
    </message>
    <message id="reports-Physical disk">
        <source>Physical disk</source>
        <translation>Физический диск</translation>
    </message>
    <message id="reports-Portable device">
        <source>Portable device</source>
        <translation>Портативное устройство</translation>
    </message>
    <message id="reports-Postponed">
        <source>Postponed</source>
        <translation>Отложено</translation>
    </message>
    <message id="reports-Previos task state:">
        <source>Previous task state:</source>
        <translation>Предыдущее состояние задачи:</translation>
    </message>
    <message id="reports-Previously opened dangerous link detected">
        <source>Previously opened dangerous link detected</source>
        <translation>Обнаружена ранее открытая опасная ссылка</translation>
    </message>
    <message id="reports-Printer">
        <source>Printer</source>
        <translation>Принтер</translation>
    </message>
    <message id="reports-Probably infected packed file">
        <source>Probably infected packed file</source>
        <translation>Возможно зараженный упакованный файл</translation>
    </message>
    <message id="reports-Process ID:">
        <source>Process ID:</source>
        <translation>Идентификатор процесса:</translation>
    </message>
    <message id="reports-Process not terminated">
        <source>Process not terminated</source>
        <translation>Процесс не завершен</translation>
    </message>
    <message id="reports-Process terminated">
        <source>Process terminated</source>
        <translation>Процесс завершен</translation>
    </message>
    <message id="reports-Processing error">
        <source>Processing error</source>
        <translation>Ошибка обработки</translation>
    </message>
    <message id="reports-Read error">
        <source>Read error</source>
        <translation>Ошибка чтения</translation>
    </message>
    <message id="reports-Reason:">
        <source>Reason:</source>
        <translation>Причина:</translation>
    </message>
    <message id="reports-Removable Drives Monitoring">
        <source>Removable Drives Monitoring</source>
        <translation>Контроль съемных дисков</translation>
    </message>
    <message id="reports-Report only">
        <source>Report only</source>
        <translation>Только информировать</translation>
    </message>
    <message id="reports-Result:">
        <source>Result:</source>
        <translation>Результат:</translation>
    </message>
    <message id="reports-Resuming">
        <source>Resuming</source>
        <translation>Возобновляется</translation>
    </message>
    <message id="reports-Revocation status is offline or stale">
        <source>Revocation status is offline or stale</source>
        <translation>Сведения об отзыве недоступны или устарели</translation>
    </message>
    <message id="reports-Role granted">
        <source>Role granted</source>
        <translation>Роль назначена</translation>
    </message>
    <message id="reports-Role revoked">
        <source>Role revoked</source>
        <translation>Роль отозвана</translation>
    </message>
    <message id="reports-Role:">
        <source>Role:</source>
        <translation>Роль:</translation>
    </message>
    <message id="reports-Runtime task ID:">
        <source>Runtime task ID:</source>
        <translation>Идентификатор выполнения задачи:</translation>
    </message>
    <message id="reports-SHA256 hash:">
        <source>SHA256 hash:</source>
        <translation>Хеш SHA256:</translation>
    </message>
    <message id="reports-Saturday">
        <source>Saturday</source>
        <translation>Суббота</translation>
    </message>
    <message id="reports-Scan docker containers">
        <source>Scan docker containers</source>
        <translation>Проверка контейнеров Docker</translation>
    </message>
    <message id="reports-Scan error">
        <source>Scan error</source>
        <translation>Ошибка проверки</translation>
    </message>
    <message id="reports-Scan my computer">
        <source>Scan my computer</source>
        <translation>Полная проверка</translation>
    </message>
    <message id="reports-Scan task progress:">
        <source>Scan task progress:</source>
        <translation>Ход задачи проверки:</translation>
    </message>
    <message id="reports-Scheduler">
        <source>Scheduler</source>
        <translation>Планировщик</translation>
    </message>
    <message id="reports-Script">
        <source>Script</source>
        <translation>Скрипт</translation>
    </message>
    <message id="reports-Self signed">
        <source>Self signed</source>
        <translation>Самоподписанный</translation>
    </message>
    <message id="reports-September">
        <source>September</source>
        <translation>Сентябрь</translation>
    </message>
    <message id="reports-Service crashed">
        <source>Service crashed</source>
        <translation>Служба аварийно завершилась</translation>
    </message>
    <message id="reports-Settings:">
        <source>Settings:</source>
        <translation>Параметры:</translation>
    </message>
    <message id="reports-Size:">
        <source>Size:</source>
        <translation>Размер:</translation>
    </message>
    <message id="reports-Skip reason:">
        <source>Skip reason:</source>
        <translation>Причина пропуска:</translation>
    </message>
    <message id="reports-Smart card reader">
        <source>Smart card reader</source>
        <translation>Устройство чтения смарт-карт</translation>
    </message>
    <message id="reports-Sound adapter">
        <source>Sound adapter</source>
        <translation>Звуковой адаптер</translation>
    </message>
    <message id="reports-Stack overflow">
        <source>Stack overflow</source>
        <translation>Переполнение стека</translation>
    </message>
    <message id="reports-Start up object">
        <source>Startup object</source>
        <translation>Объект автозапуска</translation>
    </message>
    <message id="reports-Started">
        <source>Started</source>
        <translation>Выполняется</translation>
    </message>
    <message id="reports-Starting">
        <source>Starting</source>
        <translation>Запускается</translation>
    </message>
    <message id="reports-Stop reason:">
        <source>Stop reason:</source>
        <translation>Причина остановки:</translation>
    </message>
    <message id="reports-Stopped">
        <source>Stopped</source>
        <translation>Остановлена</translation>
    </message>
    <message id="reports-Stopping">
        <source>Stopping</source>
        <translation>Останавливается</translation>
    </message>
    <message id="reports-Storage">
        <source>Storage</source>
        <translation>Хранилище</translation>
    </message>
    <message id="reports-Subject:">
        <source>Subject:</source>
        <translation>Субъект:</translation>
    </message>
    <message id="reports-Sunday">
        <source>Sunday</source>
        <translation>Воскресенье</translation>
    </message>
    <message id="reports-Sure">
        <source>Sure</source>
        <translation>Точно</translation>
    </message>
    <message id="reports-Suspended">
        <source>Suspended</source>
        <translation>Приостановлена</translation>
    </message>
    <message id="reports-Suspicious web address">
        <source>Suspicious web address</source>
        <translation>Подозрительный веб-адрес</translation>
    </message>
    <message id="reports-System drive:">
        <source>System drive:</source>
        <translation>Системный диск:</translation>
    </message>
    <message id="reports-System memory">
        <source>System memory</source>
        <translation>Системная память</translation>
    </message>
    <message id="reports-TAV Basic">
        <source>TAV Basic</source>
        <translation>Базовое участие в TAV</translation>
    </message>
    <message id="reports-TAV Extended">
        <source>TAV Extended</source>
        <translation>Расширенное участие в TAV</translation>
    </message>
    <message id="reports-TAV Off">
        <source>TAV Off</source>
        <translation>Участие в TAV выключено</translation>
    </message>
    <message id="reports-TAV Statement ID:">
        <source>TAV Statement ID:</source>
        <translation>Идентификатор положения о TAV:</translation>
    </message>
    <message id="reports-TAV Statement acceptance:">
        <source>TAV Statement acceptance:</source>
        <translation>Принятие положения о TAV:</translation>
    </message>
    <message id="reports-TAV service schanged">
        <source>TAV service changed</source>
        <translation>Изменилась служба TAV</translation>
    </message>
    <message id="reports-TAV state changed">
        <source>TAV state changed</source>
        <translation>Изменилось состояние TAV</translation>
    </message>
    <message id="reports-TAV state:">
        <source>TAV state:</source>
        <translation>Состояние TAV:</translation>
    </message>
    <message id="reports-TAV with statistics Statement ID:">
        <source>TAV with statistics Statement ID:</source>
        <translation>Идентификатор положения о TAV со статистикой:</translation>
    </message>
    <message id="reports-TAV with statistics Statement acceptance:">
        <source>TAV with statistics Statement acceptance:</source>
        <translation>Принятие положения о TAV со статистикой:</translation>
    </message>
    <message id="reports-TAV/LTAV">
        <source>TAV/LTAV</source>
        <translation>Сеть TAV/LTAV</translation>
    </message>
    <message id="reports-TAV/LTAV is unavailable">
        <source>TAV/LTAV is unavailable</source>
        <translation>Сеть TAV/LTAV недоступна</translation>
    </message>
    <message id="reports-Tape device">
        <source>Tape device</source>
        <translation>Ленточный накопитель</translation>
    </message>
    <message id="reports-Target user name:">
        <source>Target user name:</source>
        <translation>Имя целевого пользователя:</translation>
    </message>
    <message id="reports-Task ID:">
        <source>Task ID:</source>
        <translation>Идентификатор задачи:</translation>
    </message>
    <message id="reports-Task created">
        <source>Task created</source>
        <translation>Задача создана</translation>
    </message>
    <message id="reports-Task deleted">
        <source>Task deleted</source>
        <translation>Задача удалена</translation>
    </message>
    <message id="reports-Task name:">
        <source>Task name:</source>
        <translation>Имя задачи:</translation>
    </message>
    <message id="reports-Task not started">
        <source>Task not started</source>
        <translation>Задача не запущена</translation>
    </message>
    <message id="reports-Task schedule changed">
        <source>Task schedule changed</source>
        <translation>Изменено расписание задачи</translation>
    </message>
    <message id="reports-Task settings changed">
        <source>Task settings changed</source>
        <translation>Изменены параметры задачи</translation>
    </message>
    <message id="reports-Task status changed">
        <source>Task status changed</source>
        <translation>Изменилось состояние задачи</translation>
    </message>
    <message id="reports-Task stopped">
        <source>Task stopped</source>
        <translation>Задача остановлена</translation>
    </message>
    <message id="reports-Task type:">
        <source>Task type:</source>
        <translation>Тип задачи:</translation>
    </message>
    <message id="reports-Threat is detected">
        <source>Threat is detected</source>
        <translation>Обнаружена угроза</translation>
    </message>
    <message id="reports-Thursday">
        <source>Thursday</source>
        <translation>Четверг</translation>
    </message>
    <message id="reports-Timeout">
        <source>Timeout</source>
        <translation>Превышено время ожидания</translation>
    </message>
    <message id="reports-Trojan">
        <source>Trojan</source>
        <translation>Троянская программа</translation>
    </message>
    <message id="reports-Trust is revoked">
        <source>Trust is revoked</source>
        <translation>Доверие отозвано</translation>
    </message>
    <message id="reports-Tuesday">
        <source>Tuesday</source>
        <translation>Вторник</translation>
    </message>
    <message id="reports-URL">
        <source>URL</source>
        <translation>URL-адрес</translation>
    </message>
    <message id="reports-Unexpected error">
        <source>Unexpected error</source>
        <translation>Непредвиденная ошибка</translation>
    </message>
    <message id="reports-Unique file ID:">
        <source>Unique file ID:</source>
        <translation>Уникальный идентификатор файла:</translation>
    </message>
    <message id="reports-Unique process ID:">
        <source>Unique process ID:</source>
        <translation>Уникальный идентификатор процесса:</translation>
    </message>
    <message id="reports-Unknow">
        <source>Unknown</source>
        <translation>Неизвестно</translation>
    </message>
    <message id="reports-Unknown">
        <source>Unknown</source>
        <translation>Неизвестно</translation>
    </message>
    <message id="reports-Unknown device">
        <source>Unknown device</source>
        <translation>Неизвестное устройство</translation>
    </message>
    <message id="reports-Unknown error">
        <source>Unknown error</source>
        <translation>Неизвестная ошибка</translation>
    </message>
    <message id="reports-Unknown exception">
        <source>Unknown exception</source>
        <translation>Неизвестное исключение</translation>
    </message>
    <message id="reports-Unknown revocation status">
        <source>Unknown revocation status</source>
        <translation>Неизвестный статус отзыва</translation>
    </message>
    <message id="reports-Untrusted certificate allowed">
        <source>Untrusted certificate allowed</source>
        <translation>Недоверенный сертификат разрешен</translation>
    </message>
    <message id="reports-Untrusted certificate blocked">
        <source>Untrusted certificate blocked</source>
        <translation>Недоверенный сертификат заблокирован</translation>
    </message>
    <message id="reports-Untrusted certificate detected">
        <source>Untrusted certificate detected</source>
        <translation>Обнаружен недоверенный сертификат</translation>
    </message>
    <message id="reports-Untrusted root">
        <source>Untrusted root</source>
        <translation>Недоверенный корневой сертификат</translation>
    </message>
    <message id="reports-Update">
        <source>Update</source>
        <translation>Обновление</translation>
    </message>
    <message id="reports-Update action:">
        <source>Update action:</source>
        <translation>Действие обновления:</translation>
    </message>
    <message id="reports-Update progress changed">
        <source>Update progress changed</source>
        <translation>Изменился ход обновления</translation>
    </message>
    <message id="reports-Update progress:">
        <source>Update progress:</source>
        <translation>Ход обновления:</translation>
    </message>
    <message id="reports-Update result:">
        <source>Update result:</source>
        <translation>Результат обновления:</translation>
    </message>
    <message id="reports-Update rollback">
        <source>Update rollback</source>
        <translation>Откат обновления</translation>
    </message>
    <message id="reports-Update source selected">
        <source>Update source selected</source>
        <translation>Выбран источник обновлений</translation>
    </message>
    <message id="reports-Update source:">
        <source>Update source:</source>
        <translation>Источник обновлений:</translation>
    </message>
    <message id="reports-Update status:">
        <source>Update status:</source>
        <translation>Статус обновления:</translation>
    </message>
    <message id="reports-Updated records:">
        <source>Updated records:</source>
        <translation>Обновлено записей:</translation>
    </message>
    <message id="reports-Updating file">
        <source>Updating file</source>
        <translation>Обновление файла</translation>
    </message>
    <message id="reports-User">
        <source>User</source>
        <translation>Пользователь</translation>
    </message>
    <message id="reports-User ID:">
        <source>User ID:</source>
        <translation>Идентификатор пользователя:</translation>
    </message>
    <message id="reports-User:">
        <source>User:</source>
        <translation>Пользователь:</translation>
    </message>
    <message id="reports-Version:">
        <source>Version:</source>
        <translation>Версия:</translation>
    </message>
    <message id="reports-Video adapter">
        <source>Video adapter</source>
        <translation>Видеоадаптер</translation>
    </message>
    <message id="reports-Virus">
        <source>Virus</source>
        <translation>Вирус</translation>
    </message>
    <message id="reports-Warning">
        <source>Warning</source>
        <translation>Предупреждение</translation>
    </message>
    <message id="reports-Weak algorithm">
        <source>Weak algorithm</source>
        <translation>Слабый алгоритм</translation>
    </message>
    <message id="reports-Web Threat Protection">
        <source>Web Threat Protection</source>
        <translation>Защита от веб-угроз</translation>
    </message>
    <message id="reports-Web address:">
        <source>Web address:</source>
        <translation>Веб-адрес:</translation>
    </message>
    <message id="reports-WebAV stuck detected">
        <source>WebAV stuck detected</source>
        <translation>Обнаружено зависание веб-антивируса</translation>
    </message>
    <message id="reports-Wednesday">
        <source>Wednesday</source>
        <translation>Среда</translation>
    </message>
    <message id="reports-Wi-Fi">
        <source>Wi-Fi</source>
        <translation>Адаптер Wi-Fi</translation>
    </message>
    <message id="reports-Write error">
        <source>Write error</source>
        <translation>Ошибка записи</translation>
    </message>
    <message id="reports-Write not supported">
        <source>Write not supported</source>
        <translation>Запись не поддерживается</translation>
    </message>
    <message id="reports-Write protected">
        <source>Write protected</source>
        <translation>Защищен от записи</translation>
    </message>
    <message id="reports-cloud analysis">
        <source>cloud analysis</source>
        <translation>облачный анализ</translation>
    </message>
    <message id="reports-heuristic detection">
        <source>heuristic detection</source>
        <translation>эвристический анализ</translation>
    </message>
    <message id="reports-local database">
        <source>local database</source>
        <translation>локальная база</translation>
    </message>
    <message id="storage-Date added:">
        <source>Date added: </source>
        <translation>Дата добавления: </translation>
    </message>
    <message id="storage-File size:">
        <source>File size: </source>
        <translation>Размер файла: </translation>
    </message>
    <message id="storage-Invalid path">
        <source>Invalid path</source>
        <translation>Недопустимый путь</translation>
    </message>
    <message id="storage-Path:">
        <source>Path: </source>
        <translation>Путь: </translation>
    </message>
    <message id="storage-Will be removed on: ">
        <source>Will be removed on: </source>
        <translation>Будет удален: </translation>
    </message>
    <message id="taskResult-Nothing detected">
        <source>Nothing detected</source>
        <translation>Ничего не обнаружено</translation>
    </message>
    <message id="taskResult-Threat detected">
        <source>Threats detected</source>
        <translation>Обнаружены угрозы</translation>
    </message>
    <!-- Event reports: periods, the event table and the event details -->
    <message id="reports-Critical">
        <source>Critical</source>
        <translation>Критический</translation>
    </message>
    <message id="reports-Date">
        <source>Date</source>
        <translation>Дата</translation>
    </message>
    <message id="reports-Day">
        <source>Day</source>
        <translation>День</translation>
    </message>
    <message id="reports-Description">
        <source>Description</source>
        <translation>Описание</translation>
    </message>
    <message id="reports-Details">
        <source>Details</source>
        <translation>Подробности</translation>
    </message>
    <message id="reports-Entire period">
        <source>Entire period</source>
        <translation>Весь период</translation>
    </message>
    <message id="reports-Error">
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message id="reports-Event ID:">
        <source>Event ID:</source>
        <translation>Идентификатор события:</translation>
    </message>
    <message id="reports-File Anti-Virus">
        <source>File Anti-Virus</source>
        <translation>Файловый антивирус</translation>
    </message>
    <message id="reports-High">
        <source>High</source>
        <translation>Высокий</translation>
    </message>
    <message id="reports-Informational">
        <source>Informational</source>
        <translation>Информационный</translation>
    </message>
    <message id="reports-Initiator">
        <source>Initiator</source>
        <translation>Инициатор</translation>
    </message>
    <message id="reports-Initiator info">
        <source>%1 (user ID %2)</source>
        <translation>%1 (ID пользователя %2)</translation>
    </message>
    <message id="reports-Integrity check">
        <source>Integrity check</source>
        <translation>Проверка целостности</translation>
    </message>
    <message id="reports-Low">
        <source>Low</source>
        <translation>Низкий</translation>
    </message>
    <message id="reports-Medium">
        <source>Medium</source>
        <translation>Средний</translation>
    </message>
    <message id="reports-Month">
        <source>Month</source>
        <translation>Месяц</translation>
    </message>
    <message id="reports-Removable drives scan">
        <source>Removable drives scan</source>
        <translation>Проверка съемных дисков</translation>
    </message>
    <message id="reports-Scan tasks">
        <source>Scan tasks</source>
        <translation>Задачи проверки</translation>
    </message>
    <message id="reports-Severity:">
        <source>Severity:</source>
        <translation>Важность:</translation>
    </message>
    <message id="reports-System audit">
        <source>System audit</source>
        <translation>Системный аудит</translation>
    </message>
    <message id="reports-This month">
        <source>This month</source>
        <translation>Этот месяц</translation>
    </message>
    <message id="reports-This week">
        <source>This week</source>
        <translation>Эта неделя</translation>
    </message>
    <message id="reports-This year">
        <source>This year</source>
        <translation>Этот год</translation>
    </message>
    <message id="reports-Today">
        <source>Today</source>
        <translation>Сегодня</translation>
    </message>
    <message id="reports-Type">
        <source>Type</source>
        <translation>Тип</translation>
    </message>
    <message id="reports-Week">
        <source>Week</source>
        <translation>Неделя</translation>
    </message>
    <message id="reports-Year">
        <source>Year</source>
        <translation>Год</translation>
    </message>
    <message id="reports-Yesterday">
        <source>Yesterday</source>
        <translation>Вчера</translation>
    </message>
    <message id="reports-day, from">
        <source>%1, %2</source>
        <translation>%1, за %2</translation>
    </message>
    <message id="reports-details title">
        <source>%2 on %1</source>
        <translation>%2 от %1</translation>
    </message>
    <message id="reports-detect name (source)">
        <source>%1 (source: %2)</source>
        <translation>%1 (источник: %2)</translation>
    </message>
    <message id="reports-month, from - to">
        <source>%1, %2 - %3</source>
        <translation>%1, с %2 до %3</translation>
    </message>
    <message id="reports-n weeks ago" numerus="yes">
        <source>%n weeks ago</source>
        <translation>
            <numerusform>%n неделю назад</numerusform>
            <numerusform>%n недели назад</numerusform>
            <numerusform>%n недель назад</numerusform>
        </translation>
    </message>
    <message id="reports-n years ago" numerus="yes">
        <source>%n years ago</source>
        <translation>
            <numerusform>%n год назад</numerusform>
            <numerusform>%n года назад</numerusform>
            <numerusform>%n лет назад</numerusform>
        </translation>
    </message>
    <message id="reports-week, from - to">
        <source>%1, %2 - %3</source>
        <translation>%1, с %2 до %3</translation>
    </message>
    <message id="reports-year, from - to">
        <source>%1, %2 - %3</source>
        <translation>%1, с %2 до %3</translation>
    </message>
    <!-- end of the event reports -->
    <!-- The reports and statistics pages -->
    <message id="header-Reports">
        <source>Reports</source>
        <translation>Отчеты</translation>
    </message>
    <message id="button-Reload">
        <source>Reload</source>
        <translation>Обновить</translation>
    </message>
    <message id="reports-Period:">
        <source>Period:</source>
        <translation>Период:</translation>
    </message>
    <message id="reports-Data is loading...">
        <source>Data is loading...</source>
        <translation>Загрузка данных...</translation>
    </message>
    <message id="reports-No data for this period">
        <source>No data for this period</source>
        <translation>Нет данных за этот период</translation>
    </message>
    <message id="reports-Threat protection">
        <source>Threat protection</source>
        <translation>Защита от угроз</translation>
    </message>
    <message id="reports-On-demand tasks">
        <source>On-demand tasks</source>
        <translation>Задачи по требованию</translation>
    </message>
    <message id="statistic-Statistic">
        <source>Statistics</source>
        <translation>Статистика</translation>
    </message>
    <message id="statistic-File Threat Protection">
        <source>File Threat Protection</source>
        <translation>Защита от файловых угроз</translation>
    </message>
    <message id="statistic-On-demand scan tasks">
        <source>On-demand scan tasks</source>
        <translation>Задачи проверки по требованию</translation>
    </message>
    <message id="statistic-scanned objects:">
        <source>Scanned objects:</source>
        <translation>Проверено объектов:</translation>
    </message>
    <message id="statistic-threats found:">
        <source>Threats found:</source>
        <translation>Обнаружено угроз:</translation>
    </message>
    <message id="statistic-infected objects:">
        <source>Infected objects:</source>
        <translation>Зараженных объектов:</translation>
    </message>
    <message id="statistic-malicious objects:">
        <source>Malicious objects:</source>
        <translation>Вредоносных объектов:</translation>
    </message>
    <message id="statistic-disinfected objects:">
        <source>Disinfected objects:</source>
        <translation>Вылечено объектов:</translation>
    </message>
    <message id="statistic-moved to Storage objects:">
        <source>Moved to Storage:</source>
        <translation>Помещено в хранилище:</translation>
    </message>
    <message id="statistic-deleted objects:">
        <source>Deleted objects:</source>
        <translation>Удалено объектов:</translation>
    </message>
    <message id="statistic-not disinfected objects:">
        <source>Not disinfected objects:</source>
        <translation>Не вылечено объектов:</translation>
    </message>
    <message id="statistic-scan errors:">
        <source>Scan errors:</source>
        <translation>Ошибок проверки:</translation>
    </message>
    <message id="statistic-password-protected objects:">
        <source>Password-protected objects:</source>
        <translation>Защищенных паролем объектов:</translation>
    </message>
    <message id="statistic-skipped objects:">
        <source>Skipped objects:</source>
        <translation>Пропущено объектов:</translation>
    </message>
    <!-- end of the reports and statistics pages -->
    <!-- The settings and support pages -->
    <message id="button-Cancel">
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message id="button-Disable">
        <source>Disable</source>
        <translation>Выключить</translation>
    </message>
    <message id="button-OK">
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message id="button-Yes">
        <source>Yes</source>
        <translation>Да</translation>
    </message>
    <message id="header-Settings">
        <source>Settings</source>
        <translation>Параметры</translation>
    </message>
    <message id="header-Support">
        <source>Support</source>
        <translation>Поддержка</translation>
    </message>
    <message id="header-Tracing">
        <source>Tracing</source>
        <translation>Трассировка</translation>
    </message>
    <message id="link-more info...">
        <source>More info...</source>
        <translation>Подробнее...</translation>
    </message>
    <message id="radiobutton-I confirm I accept TAV">
        <source>I confirm that I have read, understood and accept the terms of the TAV Statement</source>
        <translation>Я подтверждаю, что прочитал, понял и принимаю условия Положения о TAV</translation>
    </message>
    <message id="radiobutton-I do not accept TAV">
        <source>I do not accept the terms of the TAV Statement</source>
        <translation>Я не принимаю условия Положения о TAV</translation>
    </message>
    <message id="settings-Anti-Varlok description">
        <source>Protects shared folders from remote encryption: a host that starts encrypting files in them loses access to them.</source>
        <translation>Защищает общие папки от удалённого шифрования: компьютер, который начинает шифровать в них файлы, теряет к ним доступ.</translation>
    </message>
    <message id="settings-AppControl description">
        <source>Allows or blocks the start of applications by the rules of the policy.</source>
        <translation>Разрешает или запрещает запуск программ по правилам политики.</translation>
    </message>
    <message id="settings-DeviceControl description">
        <source>Allows or blocks access to devices connected to the computer by the rules of the policy.</source>
        <translation>Разрешает или запрещает доступ к подключённым к компьютеру устройствам по правилам политики.</translation>
    </message>
    <message id="settings-Firewall description">
        <source>Manages the operating system's firewall by the network rules of the policy.</source>
        <translation>Управляет сетевым экраном операционной системы по сетевым правилам политики.</translation>
    </message>
    <message id="settings-IDS description">
        <source>Detects network attacks on the computer and blocks the hosts they come from.</source>
        <translation>Обнаруживает сетевые атаки на компьютер и блокирует компьютеры, с которых они исходят.</translation>
    </message>
    <message id="settings-OAFIM description">
        <source>Watches files and folders for changes and reports them.</source>
        <translation>Следит за изменениями файлов и папок и сообщает о них.</translation>
    </message>
    <message id="settings-OAS description">
        <source>Scans files when they are opened, changed or run, and handles the threats it finds.</source>
        <translation>Проверяет файлы при открытии, изменении и запуске и обрабатывает найденные угрозы.</translation>
    </message>
    <message id="settings-RDM description">
        <source>Reports removable drives as they are connected and checks what is written to them.</source>
        <translation>Сообщает о подключении съёмных дисков и проверяет записываемые на них данные.</translation>
    </message>
    <message id="settings-SystemVigil description">
        <source>Watches what programs do and stops behaviour that is typical of malware.</source>
        <translation>Следит за действиями программ и останавливает поведение, характерное для вредоносных программ.</translation>
    </message>
    <message id="settings-WebAv description">
        <source>Scans web traffic and blocks pages and downloads that carry threats.</source>
        <translation>Проверяет веб-трафик и блокирует страницы и загрузки, содержащие угрозы.</translation>
    </message>
    <message id="settings-Orvane Security Network">
        <source>Orvane Security Network</source>
        <translation>Сеть безопасности Orvane</translation>
    </message>
    <message id="settings-Remark about bases issue">
        <source>(databases are not loaded)</source>
        <translation>(базы не загружены)</translation>
    </message>
    <message id="settings-Remark about interceptor configuring error">
        <source>(file interceptor configuring error)</source>
        <translation>(ошибка настройки перехватчика файлов)</translation>
    </message>
    <message id="settings-Remark about interceptor driver error">
        <source>(file interceptor driver error)</source>
        <translation>(ошибка драйвера перехватчика файлов)</translation>
    </message>
    <message id="settings-Remark about internal issue">
        <source>(internal issue)</source>
        <translation>(внутренняя ошибка)</translation>
    </message>
    <message id="settings-Remark about network interceptor driver error">
        <source>(network interceptor driver error)</source>
        <translation>(ошибка драйвера сетевого перехватчика)</translation>
    </message>
    <message id="settings-Remark about network services error">
        <source>(network services error)</source>
        <translation>(ошибка сетевых служб)</translation>
    </message>
    <message id="settings-TAV benefits description">
        <source>Taking part lets the protection components use the reputation of files and web addresses that the network knows about.</source>
        <translation>Участие позволяет компонентам защиты использовать сведения сети о репутации файлов и веб-адресов.</translation>
    </message>
    <message id="settings-TAV description">
        <source>TAV is a cloud service that keeps the reputation of files and web addresses, gathered from the computers that take part.</source>
        <translation>TAV — облачная служба, хранящая репутацию файлов и веб-адресов, собранную с участвующих компьютеров.</translation>
    </message>
    <message id="settings-TAV with statistics">
        <source>Take part and send statistics</source>
        <translation>Участвовать и отправлять статистику</translation>
    </message>
    <message id="settings-TAV with statistics description">
        <source>The application asks TAV about objects and sends anonymous statistics about the threats it finds.</source>
        <translation>Программа запрашивает у TAV сведения об объектах и отправляет анонимную статистику о найденных угрозах.</translation>
    </message>
    <message id="settings-TAV without statistics">
        <source>Take part without sending statistics</source>
        <translation>Участвовать без отправки статистики</translation>
    </message>
    <message id="settings-TAV without statistics description">
        <source>The application asks TAV about objects and sends nothing else.</source>
        <translation>Программа запрашивает у TAV сведения об объектах и больше ничего не отправляет.</translation>
    </message>
    <message id="support-AVBases are not loaded">
        <source>Databases are not loaded</source>
        <translation>Базы не загружены</translation>
    </message>
    <message id="support-Debug (800)">
        <source>Debug (800)</source>
        <translation>Отладочный (800)</translation>
    </message>
    <message id="support-Diagnostic (300)">
        <source>Diagnostic (300)</source>
        <translation>Диагностический (300)</translation>
    </message>
    <message id="support-Informational (700)">
        <source>Informational (700)</source>
        <translation>Информационный (700)</translation>
    </message>
    <message id="support-Knowledge Base...">
        <source>Knowledge Base...</source>
        <translation>База знаний...</translation>
    </message>
    <message id="support-Level:">
        <source>Level:</source>
        <translation>Уровень:</translation>
    </message>
    <message id="support-OV Support advice">
        <source>Turn trace file recording on only when Technical Support asks you to: traces slow the application down and take disk space.</source>
        <translation>Включайте запись файлов трассировки только по просьбе Службы технической поддержки: трассировка замедляет работу программы и занимает место на диске.</translation>
    </message>
    <message id="support-Orvane Fleet Console policy">
        <source>Orvane Fleet Console policy</source>
        <translation>Политика Orvane Fleet Console</translation>
    </message>
    <message id="support-Support...">
        <source>Technical Support...</source>
        <translation>Служба технической поддержки...</translation>
    </message>
    <message id="support-Trace file recording">
        <source>Trace file recording</source>
        <translation>Запись файлов трассировки</translation>
    </message>
    <message id="support-Trace files are stored in %1">
        <source>Trace files are stored in %1</source>
        <translation>Файлы трассировки хранятся в папке %1</translation>
    </message>
    <message id="support-Tracing">
        <source>Tracing</source>
        <translation>Трассировка</translation>
    </message>
    <message id="support-application management:">
        <source>Application management:</source>
        <translation>Управление программой:</translation>
    </message>
    <message id="support-avbases release date:">
        <source>Databases release date:</source>
        <translation>Дата выпуска баз:</translation>
    </message>
    <message id="support-operating system:">
        <source>Operating system:</source>
        <translation>Операционная система:</translation>
    </message>
    <message id="tav-Decreased false positives rate">
        <source>Fewer false positives</source>
        <translation>Меньше ложных срабатываний</translation>
    </message>
    <message id="tav-Do not participate in TAV?">
        <source>Stop taking part in TAV?</source>
        <translation>Прекратить участие в TAV?</translation>
    </message>
    <message id="tav-High performance of protection components">
        <source>Faster protection components</source>
        <translation>Более быстрая работа компонентов защиты</translation>
    </message>
    <message id="tav-Instant response to new threats">
        <source>Instant response to new threats</source>
        <translation>Мгновенная реакция на новые угрозы</translation>
    </message>
    <message id="tav-Participation in TAV">
        <source>Participation in TAV</source>
        <translation>Участие в TAV</translation>
    </message>
    <message id="tav-TAV benefits description">
        <source>Without TAV the protection components know only what the local databases hold, and new threats are found later.</source>
        <translation>Без TAV компоненты защиты знают только то, что есть в локальных базах, и новые угрозы обнаруживаются позже.</translation>
    </message>
    <message id="tav-The statement cannot be shown">
        <source>The TAV Statement cannot be shown, so it cannot be accepted now.</source>
        <translation>Положение о TAV не удалось показать, поэтому сейчас его нельзя принять.</translation>
    </message>
    <!-- The scan and update task pages -->
    <message id="header-Scan">
        <source>Scan</source>
        <translation>Проверка</translation>
    </message>
    <message id="header-Update">
        <source>Update</source>
        <translation>Обновление</translation>
    </message>
    <message id="button-Show report">
        <source>Show report</source>
        <translation>Показать отчет</translation>
    </message>
    <message id="link-Rollback update">
        <source>Roll back the last update</source>
        <translation>Откатить последнее обновление</translation>
    </message>
    <message id="task-description-full-stop-separator">
        <source>. </source>
        <translation>. </translation>
    </message>
    <message id="taskName-Custom scan">
        <source>Custom scan</source>
        <translation>Выборочная проверка</translation>
    </message>
    <message id="taskName-Custom scan of one">
        <source>Scan of %1</source>
        <translation>Проверка %1</translation>
    </message>
    <message id="taskName-Custom scan of many">
        <source>Scan of %1 and other objects</source>
        <translation>Проверка %1 и других объектов</translation>
    </message>
    <message id="taskSummary-Last start time one">
        <source>Last run %1</source>
        <translation>Последний запуск %1</translation>
    </message>
    <message id="taskSummary-Never run">
        <source>Never run</source>
        <translation>Не запускалась</translation>
    </message>
    <message id="tasklist-objects scanned: ">
        <source>Objects scanned: </source>
        <translation>Проверено объектов: </translation>
    </message>
    <message id="tasklist-threats detected: ">
        <source>Threats detected: </source>
        <translation>Обнаружено угроз: </translation>
    </message>
    <message id="tasklist-The previous start info is unavailable.">
        <source>No information about the previous run.</source>
        <translation>Нет сведений о предыдущем запуске.</translation>
    </message>
    <message id="tasklist-AVBases are not loaded.">
        <source>Databases are not loaded.</source>
        <translation>Базы не загружены.</translation>
    </message>
    <message id="tasklist-Databases are out of date.">
        <source>Databases are out of date.</source>
        <translation>Базы устарели.</translation>
    </message>
    <message id="tasklist-Databases are totally out of date.">
        <source>Databases are totally out of date.</source>
        <translation>Базы сильно устарели.</translation>
    </message>
    <!-- end of the scan and update task pages -->
    <!-- The storage page -->
    <message id="header-Storage">
        <source>Storage</source>
        <translation>Хранилище</translation>
    </message>
    <message id="button-Restore">
        <source>Restore</source>
        <translation>Восстановить</translation>
    </message>
    <message id="button-Remove">
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
    <message id="storage-No objects in Storage">
        <source>No objects in Storage</source>
        <translation>В хранилище нет объектов</translation>
    </message>
    <message id="storage-Total number of objects in Storage: ">
        <source>Total number of objects in Storage: </source>
        <translation>Всего объектов в хранилище: </translation>
    </message>
    <message id="storage-Cannot restore. Directory does not exist.">
        <source>Cannot restore. Directory does not exist.</source>
        <translation>Не удалось восстановить: папка не существует.</translation>
    </message>
    <message id="storage-Cannot restore. File already exists.">
        <source>Cannot restore. File already exists.</source>
        <translation>Не удалось восстановить: файл уже существует.</translation>
    </message>
    <message id="storage-Cannot restore to read-only filesystem.">
        <source>Cannot restore to read-only filesystem.</source>
        <translation>Не удалось восстановить в файловую систему только для чтения.</translation>
    </message>
    <message id="storage-Cannot restore object without absolute path.">
        <source>Cannot restore object without absolute path.</source>
        <translation>Не удалось восстановить объект без абсолютного пути.</translation>
    </message>
    <message id="storage-Cannot restore. Unknown error.">
        <source>Cannot restore. Unknown error.</source>
        <translation>Не удалось восстановить: неизвестная ошибка.</translation>
    </message>
    <!-- end of the storage page -->
</context>
</TS>
